// The four sounds of GUI feedback (slot 0 button down, 1 button release,
// 2 list select, 3 error), owned by the GUI manager and played by the
// pressable widgets and lists. A release sound plays only after a down sound,
// and a selection between a press and its release stays silent. The sounds
// are the sound engine's managed sounds, keyed by the name hash of the file;
// without a sound engine every operation is silent. Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class QG_GuiSoundSet
{
public:
	enum : s32
	{
		SLOT_DOWN = 0,
		SLOT_RELEASE = 1,
		SLOT_SELECT = 2,
		SLOT_ERROR = 3,
		SLOT_COUNT = 4,
	};

	QG_GuiSoundSet() = default;
	~QG_GuiSoundSet() { Destroy(); }
	QG_GuiSoundSet(const QG_GuiSoundSet&) = delete;
	QG_GuiSoundSet& operator=(const QG_GuiSoundSet&) = delete;

	// Stores the names and their ids; with a sound engine, creates each named
	// sound that does not exist yet. False at the first that cannot be made.
	[[nodiscard]] bool Init(const char* aDown, const char* aRelease, const char* aSelect, const char* anError);
	void Play(s32 aSlot);
	void PlayDown();
	void PlayRelease();
	void PlaySelect();
	void PlayError() { Play(SLOT_ERROR); }
	// With a sound engine, destroys the managed sounds; frees the names.
	void Destroy();

	QC_Str<char> myFileNames[SLOT_COUNT];
	u32 mySoundIds[SLOT_COUNT] = {};
	bool myReleaseSoundArmedFlag = false;
	bool mySelectSoundArmedFlag = false;
};
