#pragma once
// Colour over a particle's life, alpha untouched: "colorize" in RGB with
// integer steps of 1/2048 of the life, "colorize-hsb" in 10-bit hue,
// saturation and brightness. Both draw a start colour between two colours
// at birth and keep it in the particle's base colour; type 1 runs from it to
// the end colour, type 2 through the middle colour, any other keeps it.
#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

enum ColourMode : int32_t {
    cmKeep = 0,
    cmToEnd = 1,
    cmThroughMid = 2,
};

struct Channels {
    int32_t r = 0, g = 0, b = 0;
};

struct ColorizeSettings {
    uint32_t uStartMin = 0;
    uint32_t uStartMax = 0;
    uint32_t uMid = 0;
    uint32_t uEnd = 0;
    int32_t iColourType = 0;
    Channels mid;
    Channels end;
    Channels startMin;
    Channels startMax;
    int32_t iMode = cmKeep;
    float fMidPos = 0;
    // The middle in 1/2048 of the life, 1 .. 2047, and what is left after it.
    int32_t iMidPoint = 1;
    int32_t iAfterMid = 2047;
};

class Colorize : public BehaviorWith<Colorize, ColorizeSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "colorize"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

// Hue in bits 20 to 29, saturation 10 to 19, brightness 0 to 9.
struct Hsb {
    int32_t h = 0, s = 0, b = 0;

    static Hsb Unpack(uint32_t uPacked);
    uint32_t Pack() const;
};

struct ColorizeHsbSettings {
    Hsb mid;
    Hsb end;
    uint32_t uStartMin = 0;
    uint32_t uStartMax = 0;
    uint32_t uMid = 0;
    uint32_t uEnd = 0;
    Hsb startMin;
    Hsb startMax;
    int32_t iMode = cmKeep;
    int32_t iColourType = 0;
    float fMidPos = 0;
};

class ColorizeHsb : public BehaviorWith<ColorizeHsb, ColorizeHsbSettings> {
public:
    int32_t GetCategory() const override { return bcBirthAndStep; }
    const char* GetKeyword() const override { return "colorize-hsb"; }
    void Parse(BAS::IXmlElement* pElement) override;
    void FinishParse() override;
    void OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>& particles, Behavior* pEmitter) override;
    void Apply(Particle& particle, int32_t iPhase, RenderObj& system) override;
};

} // namespace GFX::Particles
