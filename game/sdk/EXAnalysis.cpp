/*
 * Keeps one analytics adapter per Runtime and passes each event through it to the plug-in,
 * dropping the event silently if either is absent.
 */
#include "game/sdk/EXAnalysis.h"

#include "engine/core/Runtime.h"

namespace {
struct AnalysisState {
  std::shared_ptr<IAnalysisAdapter> adapter;
};
AnalysisState& State() { return engine::Runtime::Current().Get<AnalysisState>(); }
}  // namespace

void EXAnalysis::Init(std::shared_ptr<IAnalysisAdapter> adapter) { State().adapter = std::move(adapter); }

IAnalysisAdapter* EXAnalysis::m_AnalysisAdapter() { return State().adapter.get(); }

void EXAnalysis::CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams* parameters) {
  if (IAnalysisAdapter* a = State().adapter.get()) a->CustomEvent(eventID, parameters);
}

void EXAnalysisAdpater::CustomEvent(const std::string& eventID, const TQPluginSDK::TQAnalysisParams* parameters) {
  // Looked up for every event, so an adapter installed before the analytics object exists starts
  // forwarding once it does.
  if (auto* plugin = TQPluginSDK::TQPluginSDKMgr::TQAnalysisPlugin()) plugin->CustomEvent(eventID, parameters);
}
