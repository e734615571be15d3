#pragma once
// The shell's calls into the store-channel manager of the plug-in layer. Until that manager is
// linked in, each call does nothing and says so in the log, so the game still starts.
#include <string>

struct SdkSeam {
  struct Hooks {
    // ChannelManager.ChannelName: the store channel the plug-in reports ("" when none).
    std::string (*ChannelName)() = nullptr;
    // ChannelManager.Init(configPath) on the channel manager's instance.
    void (*ChannelInit)(const std::string& configPath) = nullptr;
  };

  // Process-wide (the plug-in layer is the same for every Runtime); null members stay unlinked.
  static void Install(const Hooks& hooks);

  static std::string ChannelName();
  static void ChannelInit(const std::string& configPath);
};
