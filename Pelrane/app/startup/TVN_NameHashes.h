// TVN_NameHashes: the fixed names that code compares often, hashed once
// (QC_HashString: Adler-32 over the name's bytes, case-sensitive, no
// terminator) before the entry runs, by the program's first initialiser
// (TVN_StaticRegistrations.h), each into a global of its own. A user
// compares a hash read from data, a recorded stream or a GUI file with the
// global. Written once, never changed, no clean-up at exit.
//
// The groups, in the order they are computed: the generic error dialog's GUI
// name, the recorded events' names (the replay's dispatch), the name for no
// GUI (three globals: the GUI screens, the button, the in-game handlers), the
// player roles, the unit behaviour types, the sound categories, the data
// language's "NULL" and "ice0010", and the key-building behaviours.
//
// Threads: computed before any thread exists; read by any thread.
#pragma once

#include "QC_Types.h"

class TVN_NameHashes
{
public:
	enum : u32
	{
		RECORDED_EVENT_COUNT = 179,
		NO_GUI_COUNT = 3,
		ROLE_COUNT = 3,
		UNIT_BEHAVIOUR_COUNT = 61,
		SOUND_CATEGORY_COUNT = 7,
		KEY_BUILDING_BEHAVIOUR_COUNT = 4,
	};

	// Fills every global below from its name. Run once by the first
	// initialiser; running it again gives the same values.
	static void Compute();

	// The names, as hashed.
	static const char* const ourGenericErrorDialogName;
	static const char* const ourRecordedEventNames[RECORDED_EVENT_COUNT];
	static const char* const ourNoGuiName;
	static const char* const ourRoleNames[ROLE_COUNT];
	static const char* const ourUnitBehaviourNames[UNIT_BEHAVIOUR_COUNT];
	static const char* const ourSoundCategoryNames[SOUND_CATEGORY_COUNT];
	static const char* const ourNullName;
	static const char* const ourIceVersionName;
	static const char* const ourKeyBuildingBehaviourNames[KEY_BUILDING_BEHAVIOUR_COUNT];

	// The hashes, index for index with the names.
	static inline u32 ourGenericErrorDialog = 0;
	static inline u32 ourRecordedEvents[RECORDED_EVENT_COUNT] = {};
	// "QG_NOTAGUI" for the GUI screens' update, the button and the in-game
	// screen handlers.
	static inline u32 ourNoGuiForScreens = 0;
	static inline u32 ourNoGuiForButton = 0;
	static inline u32 ourNoGuiForHandlers = 0;
	static inline u32 ourRoles[ROLE_COUNT] = {};
	static inline u32 ourUnitBehaviours[UNIT_BEHAVIOUR_COUNT] = {};
	static inline u32 ourSoundCategories[SOUND_CATEGORY_COUNT] = {};
	static inline u32 ourNull = 0;
	static inline u32 ourIceVersion = 0;
	static inline u32 ourKeyBuildingBehaviours[KEY_BUILDING_BEHAVIOUR_COUNT] = {};
};
