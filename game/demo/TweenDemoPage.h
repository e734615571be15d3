#pragma once
// The demo page of the presentation toolkit (`remote-riddles --demo`): a tween per easing method
// and one of each other kind, a recycling list of 1,000 numbered entries that scrolls with the
// mouse (drag or wheel), an underlined text, a star-shaped button that only takes taps inside
// its outline, and a gradient swatch.

namespace engine {
class SceneObject;
}

// Builds the page as a child "TweenDemo" stretched over `parent` (a UI object under the root
// canvas, typically the canvas itself) and returns it. Everything starts moving on the next
// frame; destroying the returned object removes the page.
engine::SceneObject* BuildTweenDemoPage(engine::SceneObject* parent);
