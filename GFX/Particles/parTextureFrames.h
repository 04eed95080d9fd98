#pragma once
// Which frame of its emitter's texture sheet (a grid of frames x columns by
// frames y rows) a particle shows: "texture-pick-frame" picks one at birth,
// "texture-animation" steps through them at a rate in frames per second.
#include <string>

#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

enum FrameMode : int32_t {
    fmRandom = 0,
    fmCycle = 1,
    fmPingPong = 2,
    fmCycleOnce = 3,
};

// "random", "cycle", "pingpong", "cycleonce" exactly; anything else is random.
int32_t FrameModeOf(const std::string& strText);

// The frame index k of a cycle or ping-pong of n frames at step i. Ping-pong
// runs 0 .. n - 1 .. 1 (a period of 2n - 2), and stays on 0 for one frame.
int64_t CycleFrame(int64_t i, int64_t n);
int64_t PingPongFrame(int64_t i, int64_t n);

struct TexturePickSettings {
    int32_t iMode = fmRandom;
};

class TexturePickFrame : public BehaviorWith<TexturePickFrame, TexturePickSettings> {
public:
    int32_t GetCategory() const override { return bcBirth; }
    const char* GetKeyword() const override { return "texture-pick-frame"; }
    void CopyFrom(const Behavior& source) override;
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override { m_uCounter = 0; }
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    // The place in the cycle or ping-pong period the next birth takes.
    uint32_t GetCounter() const { return m_uCounter; }

private:
    // Shared by the births of one instance, so "cycle" deals frames in order.
    uint32_t m_uCounter = 0;
};

struct TextureAnimateSettings {
    int32_t iMode = fmRandom;
    int32_t iFramesPerSecond = 0;
};

class TextureAnimate : public BehaviorWith<TextureAnimate, TextureAnimateSettings> {
public:
    int32_t GetCategory() const override { return bcStep; }
    const char* GetKeyword() const override { return "texture-animation"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
