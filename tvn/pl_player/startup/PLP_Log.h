// PLP_Log: the player side's on-screen log. Its existence means that the one
// GUI drawer (QG_GuiDrawer) is set up with the skin of the on-screen debug
// text; it keeps nothing of its own. The application creates it during its
// initialisation and keeps it; the debug renderers of the game and of the
// computer players draw their texts only while it exists and lay their lines
// out by its line height.
//
// Main thread only.
#pragma once

class PLP_Log
{
public:
	// The drawer (made from the skin data file at aSkinFile when there is
	// none yet), then a new log that becomes the current one; null, with
	// nothing made, when the drawer cannot be made. A log that exists
	// already is logged ("Multiple PLP_Log::Create calls detected!") and is
	// no longer the current one; it stays its owner's.
	static PLP_Log* Create(const char* aSkinFile);
	// The current log, or null.
	static PLP_Log* GetInstance() { return ourInstance; }

	// Becomes the current log.
	PLP_Log();
	// The current log is none afterwards when it was this one.
	~PLP_Log();
	PLP_Log(const PLP_Log&) = delete;
	PLP_Log& operator=(const PLP_Log&) = delete;

	// The line height of the drawer's first font; 0 without a drawer or a
	// font.
	float GetLineHeight() const;

private:
	static PLP_Log* ourInstance;
};
