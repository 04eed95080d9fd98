#pragma once
// The camera scripts drive completely: an eye, a look-at and a roll that each
// glide to a new value over a given time, on the game clock (they stop while
// the game is paused), plus offsets that glide on the real-time clock. It
// reads no input and ignores its lock. A value is computed from its clock at
// every read; nothing advances it.
#include <cstdint>

#include "GFX/Scene/gfxFrameController.h"

namespace GFX {

enum class GlideClock { eGame, eReal };

// The clock's current time in milliseconds; 0 without a game session.
int32_t GlideClockNow(GlideClock clock);

struct GlideFloat {
    float from = 0.0f, to = 0.0f;
    int32_t iStart = 0, iEnd = 0;

    float ValueAt(int32_t t) const;
    void Set(float target, int32_t iDuration, int32_t iNow);
    void Persist(BAS::IPersistStream& stream);
};

struct GlidePoint {
    BAS::Point from{0, 0, 0}, to{0, 0, 0};
    int32_t iStart = 0, iEnd = 0;

    // Per coordinate with truncating division, the products in 64 bits.
    BAS::Point ValueAt(int32_t t) const;
    void Set(const BAS::Point& target, int32_t iDuration, int32_t iNow);
    void Persist(BAS::IPersistStream& stream);
};

class ThirdPersonCam final : public FrameController {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("c3rd");

    // The script constructor's camera: every field 0.
    ThirdPersonCam() = default;
    // The persistent-class factory's: the points' heights unset.
    static ThirdPersonCam* CreateForRead();

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    void Update(float fSeconds) override;

    // Degrees, from the glides' current eye and look-at without offsets.
    double GetYaw() const;
    double GetPitch() const;

    GlideFloat m_roll;        // game clock, degrees
    GlideFloat m_rollOffset;  // real clock, degrees
    GlidePoint m_lookAt;      // game clock
    GlidePoint m_eye;         // game clock
    GlidePoint m_lookAtOffset; // real clock
    GlidePoint m_eyeOffset;   // real clock

protected:
    void OnActivate() override {}
    void OnDeactivate() override {}
};

} // namespace GFX
