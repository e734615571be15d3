#pragma once
// The analytics facade: custom events go to the installed adapter, or nowhere.
#include <memory>
#include <string>

#include "game/sdk/TQPluginSDK.h"

class IAnalysisAdapter {
public:
  virtual ~IAnalysisAdapter() = default;
  virtual void CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams* parameters) = 0;
};

class EXAnalysis {
public:
  // Installs (replaces) the adapter of the current Runtime; null removes it.
  static void Init(std::shared_ptr<IAnalysisAdapter> adapter);
  static IAnalysisAdapter* m_AnalysisAdapter();
  // Dropped without an adapter.
  static void CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams* parameters = nullptr);
  static void CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams& parameters) {
    CustomEvent(eventID, &parameters);
  }
};

// Forwards to the plug-in's analytics object (nothing while there is none).
class EXAnalysisAdpater : public IAnalysisAdapter {
public:
  void CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams* parameters) override;
};
