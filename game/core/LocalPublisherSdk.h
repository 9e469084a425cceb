#pragma once
// The SDK stand-in for builds without a publisher: it is ready one Update after Initialize,
// and appends every level report as one JSON line to an event log, e.g.
//   {"event":"levelStarted","levelType":"regular","level":6,"customText":""}
#include "game/core/LineSink.h"
#include "game/core/PublisherSdk.h"

#include <string>
#include <vector>

namespace game {

class LocalPublisherSdk final : public PublisherSdk {
  public:
    explicit LocalPublisherSdk(LineSink& events) : _events(events) {}

    void RegisterReadyListener(std::function<void()> listener) override;
    void Initialize() override;
    void Update() override;
    void NotifyLevelStarted(int64_t levelNumber) override { Report("levelStarted", levelNumber); }
    void NotifyLevelCompleted(int64_t levelNumber) override { Report("levelCompleted", levelNumber); }
    void NotifyLevelFailed(int64_t levelNumber) override { Report("levelFailed", levelNumber); }

  private:
    void Report(const char* event, int64_t levelNumber);

    LineSink& _events;
    std::vector<std::function<void()>> _readyListeners;
    bool _readyPending = false;
};

} // namespace game
