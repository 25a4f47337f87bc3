// The pending message list: messages that the front end shows one after
// another (a lost connection, a failed log-in, settings that failed to apply).
// Callers append a message with a code of their choosing; the presenting
// screen shows the current item and moves on with Next when it is dismissed.
//
// One process-wide list is created by the application start and destroyed at
// shutdown; the operations take the list they work on, so a list may also be
// embedded in another object (Init / Clear).
//
// Ownership: the list owns its items; a returned item stays valid until the
// list is reset, cleared or destroyed. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

class PLCO_OptionList
{
public:
	struct Item
	{
		s32 myCode = 0;
		std::u16string myText;       // copy of the caller's text; empty when none was given
		std::u16string mySecondText; // left empty
		bool myEnabledFlag = true;
	};

	// The global list, created empty on the first call; null when it cannot
	// be made (the application's start fails then).
	static PLCO_OptionList* CreateInstance();
	// The global list, or null while none is made.
	static PLCO_OptionList* GetInstance() { return ourInstance; }
	// A creation that fails as an exhausted system's would (tests).
	static inline bool ourRefuseCreateFlag = false;
	// Deletes every item, frees the global list and clears the global.
	static void DestroyInstance();
	// Empties the global list: its items are deleted, no item is current and the
	// title is empty. Does nothing when there is no global list.
	static void Reset();

	// Appends a message (aText may be null) and makes it current when no item
	// is. False when the list is null.
	[[nodiscard]] static bool AddItem(const char16_t* aText, PLCO_OptionList* aList, s32 aCode);
	// The current item; null when the list is null or empty or no item is current.
	static Item* GetCurrent(PLCO_OptionList* aList);
	// Moves to the next item and returns it; past the last item no item is
	// current and the result is null. With no current item: null, no change.
	static Item* Next(PLCO_OptionList* aList);
	// Makes the list empty with an empty title.
	static void Init(PLCO_OptionList* aList);
	// Deletes every item (last first) and empties the title.
	static void Clear(PLCO_OptionList* aList);

	PLCO_OptionList();
	~PLCO_OptionList();
	PLCO_OptionList(const PLCO_OptionList&) = delete;
	PLCO_OptionList& operator=(const PLCO_OptionList&) = delete;

	u32 GetCount() const { return static_cast<u32>(myItems.Count()); }
	// Index of the current item, -1 when none.
	s32 GetCurrentIndex() const { return myCurrent; }
	const char* GetTitle() const { return myTitle.c_str(); }
	// The file of the replay the recorder saved last (empty: none).
	const std::string& GetReplayFileName() const { return myReplayFileName; }
	void SetReplayFileName(const char* aFileName) { myReplayFileName = aFileName ? aFileName : ""; }
	void SetTitle(const char* aTitle) { myTitle = aTitle ? aTitle : ""; }

private:
	void PrivDeleteItems();

	QC_GrowingArray<Item*> myItems; // owned, in the order of appending
	s32 myCurrent;
	std::string myTitle;
	std::string myReplayFileName;

	static PLCO_OptionList* ourInstance;
};
