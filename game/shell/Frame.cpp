/*
 * Shows or hides a frame by switching its whole scene object on or off.
 */
#include "game/shell/Frame.h"

#include "engine/core/SceneObject.h"

RR_REGISTER(Frame)

void Frame::Bind(engine::ClassBinder<Frame>&) {}

void Frame::Open() { gameObject()->SetActive(true); }

void Frame::Close() { gameObject()->SetActive(false); }
