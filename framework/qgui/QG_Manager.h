// QG_Manager: the one GUI manager. It holds every loaded GUI in one stack
// (load order: a later GUI lies above an earlier one), a table of GUIs by id,
// the screen handlers by GUI id, the keyboard focus, the keys typed this
// frame, the GUI sound set and the deferred draws. It loads GUI files through
// the widget factory, activates and deactivates GUIs for handlers, runs the
// per-frame GUI update under the GUI lock and draws every active GUI.
//
// A GUI id is QC_HashString of the GUI's name; QG_Event::NoGuiId() stands for
// no GUI. The manager owns its GUIs and its default (proxy) handler, never a
// registered handler. Main thread; other threads that change GUIs hold the
// GUI lock (Lock / Unlock) around their changes.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_HashMap.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_GuiSoundSet.h"
#include "QG_Widget.h"

class QG_Device;
class QG_Factory;
class QG_Gui;
class QG_Handler;
class QG_ShortcutHandler;

class QG_Manager
{
public:
	// Results of Update.
	enum : s32
	{
		UPDATE_DONE = 0,
		UPDATE_CHANGED = 1, // the set of active GUIs changed: the pass stopped early
		UPDATE_ERROR = 2,
	};
	// GUI key codes (TranslateKey).
	enum : s32
	{
		KEY_ESCAPE = -97,
		KEY_ENTER = -98,
	};
	// Bounds of a GUI file: a file with more GUIs, or a GUI with more widget
	// definitions, is refused.
	enum : s32
	{
		MAX_GUIS_PER_FILE = 256,
		MAX_WIDGETS_PER_GUI = 1024,
	};

	explicit QG_Manager(QG_Factory& aFactory);
	~QG_Manager();
	QG_Manager(const QG_Manager&) = delete;
	QG_Manager& operator=(const QG_Manager&) = delete;

	// The process-wide GUI lock (re-entrant).
	static void Lock();
	static void Unlock();

	void Shutdown();
	void DeleteAllGuis();
	// Appends a GUI made elsewhere unless it is in the stack already.
	void AddGui(QG_Gui* aGui);
	void RemoveGui(QG_Gui* aGui);

	// Loads (or, with aReloadFlag, refreshes) the GUIs of a compiled GUI file.
	// False when the file cannot be opened, is damaged, or a GUI of it cannot
	// be built (the GUIs built before stay loaded); every refusal is logged.
	[[nodiscard]] bool LoadScript(const char* aFileName, bool aReloadFlag);
	[[nodiscard]] bool InitSounds(const char* anErrorSound, const char* aListSelectSound, const char* aButtonDownSound,
		const char* aButtonReleaseSound);
	void RequestReload() { myReloadRequestedFlag = true; }
	void ReloadScripts();

	QG_Gui* GetGuiById(s32 anId);
	QG_Handler* GetHandler(s32 aGuiId);
	// Searches the stack from the top for the active GUI; its position goes to
	// aPositionOut when given.
	bool FindActiveGui(s32 aGuiId, s32* aPositionOut = nullptr);
	s32 GetGuiCount() const { return myGuis.Count(); }
	QG_Gui* GetGuiAt(s32 aPosition) { return myGuis[aPosition]; }

	bool ActivateGui(s32 aGuiId, s32 aRequestingGuiId);
	bool DeactivateGui(s32 aGuiId);
	// Moves the GUI to the top of the stack: drawn last, the first to take
	// the pointer and keys (a dialog over GUIs of files loaded after its
	// own). False for a GUI the manager does not hold.
	bool RaiseGui(s32 aGuiId);
	// True when the GUI exists, whatever its handler answered.
	bool DeactivateGuiInternal(s32 aGuiId, bool anAskHandlerFlag);
	bool DeactivateAllGuis();
	void MarkChanged() { myChangedFlag = true; }
	bool HasChanged() const { return myChangedFlag; }

	// False when the id has a handler already (the table is unchanged).
	bool AddHandler(s32 aGuiId, QG_Handler* aHandler);
	// Deactivates the GUI without asking its handler, then removes the entry.
	void RemoveHandler(s32 aGuiId);
	// The same, only when aHandler is the one registered for the id: a
	// handler that was never registered leaves the entry and the GUI alone.
	void RemoveHandler(s32 aGuiId, QG_Handler* aHandler);
	bool AddShortcutHandler(s32 aGuiId, QG_ShortcutHandler* aHandler);
	// Removes the first listed handler of the id (the last entry takes its
	// place); false when none.
	bool RemoveShortcutHandler(s32 aGuiId);
	// The same, only when that handler is aHandler.
	bool RemoveShortcutHandler(s32 aGuiId, QG_ShortcutHandler* aHandler);
	void SendShortcutSlot(s32 anIndex, bool anAlternateFlag);
	void SendShortcutCycle(bool aFlag);
	void SendShortcutSelect(s32 anIndex);

	// Closes the context menu of every widget of every GUI.
	void CloseContextMenus();
	// Returns the previous focus; a change tells both widgets.
	QG_Widget* SetFocusWidget(QG_Widget* aWidget);
	void DropFocus(QG_Widget* aWidget);
	bool IsFocusWidget(QG_Widget* aWidget) const { return myFocusWidget == aWidget; }
	static s32 TranslateKey(s32 aCharacter);
	void AddKey(s32 aKey) { myKeys.Add(aKey); }
	// Takes every aKey typed this frame out of the queue (a key a screen
	// acted on before the GUI pass types nothing into a field).
	void DropKey(s32 aKey)
	{
		while (myKeys.RemoveInOrder(aKey))
		{
		}
	}
	// The frame's GUI pass: UPDATE_DONE, UPDATE_CHANGED or UPDATE_ERROR.
	s32 Update(QG_Device* aDevice, bool aReadButtonsFlag);
	// The last pass found the pointer over a widget of an active GUI (the
	// topmost GUI that takes the pointer had it).
	bool IsPointerOverGui() const { return myPointerOverGuiFlag; }

	void ResetGuiUpdateFlags();
	void SetGuiUpdateFlags();
	bool ResetGuiUpdateFlag(s32 aGuiId);
	void QueueGuiRefresh(s32 aGuiId) { myRefreshGuiIds.Add(aGuiId); }
	void ClearAllWidgetImages();
	void UpdateAllWidgetLayouts();

	void AddDeferredDraw(QG_Widget* aWidget, const QG_DeferredDraw& aBlock);
	// Every active, shown GUI from the bottom up, then the deferred draws,
	// under the renderer's device lock.
	void Draw();

	struct DeferredDrawEntry
	{
		QG_Widget* myObject;
		QG_DeferredDraw myBlock;
	};

	QG_Factory* myFactory;
	QC_GrowingArray<QG_Gui*> myGuis; // owned; the stack, bottom first
	QC_HashMap<s32, QG_Gui*> myGuiTable;
	QC_GrowingArray<QC_Str<char>> myGuiFiles;
	QC_GrowingArray<DeferredDrawEntry> myDeferredDraws;
	QC_GrowingArray<s32> myKeys;
	QG_GuiSoundSet mySounds;
	QC_HashMap<s32, QG_Handler*> myHandlers;
	QC_GrowingArray<QG_ShortcutHandler*> myShortcutHandlers;
	QG_Handler* myDefaultHandler = nullptr; // owned
	QC_GrowingArray<s32> myRefreshGuiIds;
	QG_Widget* myFocusWidget = nullptr;
	QG_Widget* myPressedWidget = nullptr;
	s32 myRequestingGuiId = 0;
	s32 myLastPointerGuiId = -1;
	bool myPointerOverGuiFlag = false;
	bool myChangedFlag = false;
	bool myReloadRequestedFlag = false;

private:
	// The topmost active GUI, or null.
	QG_Gui* PrivTopmostActiveGui();
	void PrivUpdateKeys();
	void PrivClearHoverOutsideRefresh();
	void PrivDeleteGui(QG_Gui* aGui);
};
