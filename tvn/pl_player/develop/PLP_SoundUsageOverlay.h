// The developer's sound usage overlay: the sound engine's 3D and 2D sound
// usage as coloured text over the screen, in two translucent black panels,
// the 3D sounds on the left (x 0.1 to 0.45) and the 2D sounds on the right
// (x 0.6 to 0.95), from y 0.05 to 0.975 (screen fractions); a line is 0.02
// high.
//
// Left panel, at x 0.1:
//   0.05  "TOTAL LOADED 3D SOUNDS: %u. TOTAL ACTIVE 3D SOUNDS: %u"      yellow
//   0.07  "TOTAL LOADED 3D SAMPLES: %u. TOTAL ACTIVE 3D SAMPLES: %u"    yellow
//   0.09  "TOTAL PLAYING 3D SAMPLES IN BUDGET GROUPS: %u/%u [%u%%]"     green
//   0.11  "TOTAL DISCARDED 3D SAMPLES IN BUDGET GROUPS: %u"             red
//   0.15  per budget group, in the group's colour: "SOUND BUDGET GROUP
//         %u: %u/%u [%u%%]. Discarded: %u", then, at x 0.125, each playing
//         sound (group colour) and each discarded one (red) as "%s [%.1fm]"
//         (" [Streaming]" added for a streamed one), then an empty line.
// Right panel: "TOTAL PLAYING 2D SOUNDS: %u" at (0.6, 0.05) in green; from
// y 0.09 at x 0.625 each playing 2D sound, "%s" in yellow or
// "%s [Streaming]" in orange.
// Percentages are 100 x part / whole truncated, 0 when the whole is 0.
//
// Main thread only (the engine's lists are the main thread's; the loaded
// sounds are read under the sound lock).
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QS2_Engine;

struct PLP_SoundUsage
{
	struct Sound
	{
		std::string myName;
		f32 myDistance = 0.0f; // from the listener, world units
		bool myStreamFlag = false;
	};
	struct BudgetGroup
	{
		u32 myCapacity = 0;
		std::vector<Sound> myPlaying;
		std::vector<Sound> myDiscarded;
	};

	u32 myLoaded3DSounds = 0;
	u32 myActive3DSounds = 0;
	u32 myLoaded3DSamples = 0;
	u32 myActive3DSamples = 0;
	std::vector<BudgetGroup> myBudgetGroups;
	// The playing 2D sounds; the distance is not used.
	std::vector<Sound> myPlaying2D;

	// The engine's figures: a 3D sound is active while an instance plays;
	// its samples are its channels; a budget group's discarded sounds are
	// those waiting for room.
	static PLP_SoundUsage Gather(const QS2_Engine& anEngine);
};

// Where the overlay goes: the GUI drawer's filled rectangles and texts, in
// screen fractions (the player view's GUI drawer in the program).
class PLP_SoundUsageOutput
{
public:
	virtual ~PLP_SoundUsageOutput() = default;
	// aRect: left, top, right, bottom.
	virtual void DrawPanel(const f32 aRect[4], u32 aColor) = 0;
	virtual void PrintLine(f32 anX, f32 aY, const char* aText, u32 aColor) = 0;
};

// The overlay of aUsage.
void PLP_DrawSoundUsage(const PLP_SoundUsage& aUsage, PLP_SoundUsageOutput& anOutput);
// The overlay once, from the sound engine with the GUI drawer; nothing
// without either.
void PLP_DrawSoundUsageOverlay();
