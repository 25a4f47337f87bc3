// TVNP_ProducerStatsOverlay: the producer's statistics table, a dark framed
// panel with the teams heading line on top and eleven comparison lines
// below ("Domination", "Perimeter Points", "Fortification", "Veterans",
// "Reinforcement Points", "TA Points", "Score From TAs", "TA Efficiency",
// "TAs Used", "Favorite TA", "Kills"). It holds one reference on each shared
// line. Drawn for the broadcast it shows only the lines that have data; for
// the producer's own screen every line, those without data grey with "N/A".
//
// The overlay registers the three fonts all statistics lines use with the
// GUI drawer, once per process (the indices stay for later overlays). It
// draws through the GUI drawer's queue; the caller flushes the drawer.
//
// One current overlay (GetInstance). Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

class TVNP_ProducerStatsLine;

class TVNP_ProducerStatsOverlay
{
public:
	// GUI drawer font indices, -1 until the first overlay registers them.
	static inline s32 ourSmallTextFont = -1;
	static inline s32 ourTextFont = -1;
	static inline s32 ourHeadingFont = -1;
	// The table's rectangle on the screen.
	static constexpr f32 DEFAULT_RECT[4] = {0.2f, 0.1f, 0.8f, 0.9f};
	// The panel's inner fill and border.
	static constexpr u32 FILL_COLOR = 0xC0000000u;
	static constexpr u32 BORDER_COLOR = 0xE0000000u;

	static TVNP_ProducerStatsOverlay* GetInstance() { return ourInstance; }

	TVNP_ProducerStatsOverlay();
	~TVNP_ProducerStatsOverlay();
	TVNP_ProducerStatsOverlay(const TVNP_ProducerStatsOverlay&) = delete;
	TVNP_ProducerStatsOverlay& operator=(const TVNP_ProducerStatsOverlay&) = delete;

	// Updates every line in order.
	void Update();
	// The table in {left, top, right, bottom}: aLocalFlag false for the
	// broadcast (the lines with data), true for the local screen (all).
	void Draw(bool aLocalFlag, const f32 aRect[4]);
	void Draw(bool aLocalFlag) { Draw(aLocalFlag, DEFAULT_RECT); }
	// The lines as text, one "label: left | right" per line in table order,
	// a line without data with "N/A" for both values; the heading line's
	// label is "Teams".
	std::string GetLinesText() const;

	s32 GetLineCount() const { return myLines.Count(); }
	TVNP_ProducerStatsLine* GetLine(s32 anIndex) const { return myLines[anIndex]; }

	f32 myPaddingX = 0.0f; // border width and inset, a fraction of the screen width
	f32 myPaddingY = 0.0f; // likewise of the screen height

private:
	static inline TVNP_ProducerStatsOverlay* ourInstance = nullptr;

	// Registers the three fonts with the drawer unless done.
	static void PrivRegisterFonts();

	QC_GrowingArray<TVNP_ProducerStatsLine*> myLines; // one reference each
};
