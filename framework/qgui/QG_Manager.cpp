/*
 * Runs the GUI stack: loading, activation, input and drawing. Input walks myGuis from the last
 * entry down and drawing walks it from the first up, so the GUI drawn on top gets input first.
 * Update delivers typed keys, then the pointer pass, and stops that pass as soon as myChangedFlag
 * shows that the active set or the order changed. Focus and pressed widgets are plain pointers
 * into the GUIs, so the code that removes GUIs also clears them.
 */
#include "QG_Manager.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Device.h"
#include "QG_GuiDrawer.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QR_Render.h"
#include "QT_Mutex.h"

#include <cstring>

namespace
{
	QT_Mutex& GuiLock()
	{
		// Built on first use, so the lock works whatever the order in which other static objects
		// are constructed.
		static QT_Mutex ourGuiLock;
		return ourGuiLock;
	}

	// These are the bits of button 0; button i uses the same bits shifted left by i.
	constexpr u32 HELD_LEFT = QG_Event::FLAG_BUTTON_HELD;
	constexpr u32 DOWN_LEFT = QG_Event::FLAG_BUTTON_DOWN;
	constexpr u32 UP_LEFT = QG_Event::FLAG_BUTTON_UP;
	constexpr u32 MAX_READ_BUTTONS = 5;
}

QG_Manager::QG_Manager(QG_Factory& aFactory) : myFactory(&aFactory)
{
	myGuis.Init(8, 8);
	myGuiFiles.Init(6, 6);
	myDeferredDraws.Init(1, 4);
	myKeys.Init(4, 4);
	myShortcutHandlers.Init(4, 4);
	myRefreshGuiIds.Init(2, 2);
	// The proxy's constructor calls AddHandler on this manager, so it is made in the body, when
	// the members exist.
	myDefaultHandler = new QG_ProxyHandler(this);
}

QG_Manager::~QG_Manager()
{
	// GUIs without a handler of their own are bound to the default handler, so they must go before
	// it does. Its destructor then calls RemoveHandler, which still needs the tables.
	Shutdown();
	delete myDefaultHandler;
	myDefaultHandler = nullptr;
}

void QG_Manager::Lock()
{
	(void)GuiLock().Lock();
}

void QG_Manager::Unlock()
{
	GuiLock().Unlock();
}

void QG_Manager::Shutdown()
{
	(void)DeactivateAllGuis();
	// Deactivation comes first so that handlers are told while their GUIs still exist. The GUIs
	// are deleted even when a handler refused.
	DeleteAllGuis();
	mySounds.Destroy();
	myLastPointerGuiId = -1;
}

void QG_Manager::DeleteAllGuis()
{
	for (s32 i = myGuis.Count() - 1; i >= 0; --i)
		delete myGuis[i];
	(void)myGuis.SetSize(0);
	myGuiTable.Clear();
	myFocusWidget = nullptr;
	myPressedWidget = nullptr;
}

void QG_Manager::AddGui(QG_Gui* aGui)
{
	for (QG_Gui* gui : myGuis)
		if (gui == aGui)
			return;
	// The table is changed only when the stack took the GUI, so both keep the same set.
	if (myGuis.Add(aGui))
		myGuiTable[aGui->myId] = aGui;
}

void QG_Manager::RemoveGui(QG_Gui* aGui)
{
	(void)myGuis.RemoveInOrder(aGui);
	QG_Gui* stored = nullptr;
	// Another GUI with the same id may have taken the table entry; that one must stay.
	if (myGuiTable.Find(aGui->myId, stored) && stored == aGui)
		(void)myGuiTable.RemoveKey(aGui->myId);
	// Cleared without checking whose widgets they are, so removing one GUI also ends the focus in
	// another.
	myFocusWidget = nullptr;
	myPressedWidget = nullptr;
}

void QG_Manager::PrivDeleteGui(QG_Gui* aGui)
{
	// RemoveGui reads the GUI's id, so it has to run before the delete.
	RemoveGui(aGui);
	delete aGui;
}

bool QG_Manager::LoadScript(const char* aFileName, bool aReloadFlag)
{
	IceOwner file(Ice::Create(aFileName));
	if (!file.Get())
		return false;
	// The skin is read and the drawer created on a first load only; a reload keeps the existing
	// drawer.
	if (!aReloadFlag)
	{
		const char* skin = Ice::GetMemberValue(file, "myGuiFile.mySkinFile", Ice::FAIL_SILENT);
		if (!skin)
		{
			QC_ERROR("QG_Manager: no mySkinFile in GUI zadiv");
			return false;
		}
		if (!QG_GuiDrawer::Create(skin))
		{
			QC_ERROR("QG_Manager: failed creating QG_GuiDrawer");
			return false;
		}
	}
	const Ice* guis = Ice::GetMember(file, "myGuiFile.myGuis", Ice::FAIL_LOG);
	const Ice* contextMenu = Ice::GetMember(file, "myGuiFile.myContextMenu", Ice::FAIL_LOG);
	const u32 guiCount = Ice::GetNumMembers(guis, true);
	// Checked before the first GUI is built, so a refused file changes nothing in the stack.
	if (guiCount > u32(MAX_GUIS_PER_FILE))
	{
		QC_ERROR("GUI file %s refused: %u GUIs, at most %d", aFileName, guiCount, s32(MAX_GUIS_PER_FILE));
		return false;
	}
	for (u32 i = 0; i < guiCount; ++i)
	{
		const Ice* element = Ice::GetMemberAtIndex(guis, i);
		const s32 key = s32(Ice::GetName(element));
		QG_Gui* existing = nullptr;
		// On a first load the later GUI replaces the earlier one of the same id. On a reload a
		// match is expected and nothing is deleted here.
		if (!aReloadFlag && myGuiTable.Find(key, existing))
		{
			QC_LOG("Loading multiple guis with same ID (%d, new gui is index %d in file %s)! Waste! Waste!",
				existing->myId, s32(i), aFileName);
			for (QG_Gui* gui : myGuis)
				if (gui->myId == key)
				{
					PrivDeleteGui(gui);
					// PrivDeleteGui has just changed the array this loop walks, so the loop must
					// end at once.
					break;
				}
		}
		QG_Gui* gui = QG_Factory::CreateGui(*myFactory, element, contextMenu, aReloadFlag, this);
		if (!gui)
			return false;
		// A reloaded GUI is already in the stack and the table.
		if (!aReloadFlag)
		{
			(void)myGuis.Add(gui);
			myGuiTable[gui->myId] = gui;
		}
	}
	// Each name is kept once, compared with case, so that ReloadScripts loads a file once. A file
	// that failed above is not remembered.
	bool knownFlag = false;
	for (const QC_Str<char>& name : myGuiFiles)
		knownFlag = knownFlag || std::strcmp(name.GetText(), aFileName) == 0;
	if (!knownFlag)
		(void)myGuiFiles.Add(QC_Str<char>(aFileName));
	return true;
}

bool QG_Manager::InitSounds(const char* anErrorSound, const char* aListSelectSound, const char* aButtonDownSound,
	const char* aButtonReleaseSound)
{
	// The set takes down, release, select, error, which is not the order of this method's
	// parameters.
	if (mySounds.Init(aButtonDownSound, aButtonReleaseSound, aListSelectSound, anErrorSound))
		return true;
	QC_LOG("QG_Manager::InitSounds(): failed to setup gui sounds");
	return false;
}

void QG_Manager::ReloadScripts()
{
	if (!myReloadRequestedFlag)
		return;
	// Cleared before the work, so a request made during the reload is kept for the next call.
	myReloadRequestedFlag = false;
	for (s32 i = 0; i < myGuiFiles.Count(); ++i)
	{
		// A copy keeps the name valid whatever happens to myGuiFiles during the load.
		const QC_Str<char> name = myGuiFiles[i];
		(void)LoadScript(name.GetText(), true);
	}
	for (u32 slot = 0; slot < myHandlers.GetSize(); ++slot)
		if (myHandlers.IsUsed(slot))
			myHandlers.GetValue(slot)->OnGuisReloaded();
}

QG_Gui* QG_Manager::GetGuiById(s32 anId)
{
	QG_Gui* gui = nullptr;
	return myGuiTable.Find(anId, gui) ? gui : nullptr;
}

QG_Handler* QG_Manager::GetHandler(s32 aGuiId)
{
	QG_Handler* handler = nullptr;
	return myHandlers.Find(aGuiId, handler) ? handler : nullptr;
}

bool QG_Manager::FindActiveGui(s32 aGuiId, s32* aPositionOut)
{
	for (s32 i = myGuis.Count() - 1; i >= 0; --i)
		if (myGuis[i]->myId == aGuiId && myGuis[i]->myActiveFlag)
		{
			if (aPositionOut)
				*aPositionOut = i;
			return true;
		}
	return false;
}

bool QG_Manager::ActivateGui(s32 aGuiId, s32 aRequestingGuiId)
{
	QG_Gui* gui = GetGuiById(aGuiId);
	if (!gui)
		return false;
	// Set before Activate runs, so the handler can look up who asked for its GUI.
	myRequestingGuiId = aRequestingGuiId;
	if (gui->myActiveFlag)
	{
		// An active GUI only gets its input back. Nothing changed in the stack, so myChangedFlag
		// stays as it is and a running pass goes on.
		gui->myInputSuspendedFlag = false;
		return true;
	}
	QG_Handler* handler = GetHandler(aGuiId);
	if (!gui->Activate(handler ? handler : myDefaultHandler))
		return false;
	myChangedFlag = true;
	return true;
}

bool QG_Manager::RaiseGui(s32 aGuiId)
{
	for (s32 i = 0; i < myGuis.Count(); ++i)
	{
		if (myGuis[i]->myId != aGuiId)
			continue;
		QG_Gui* gui = myGuis[i];
		// With the stack A, B, C, raising A shifts B and C down one place and puts A last: B, C,
		// A.
		for (s32 j = i; j + 1 < myGuis.Count(); ++j)
			myGuis[j] = myGuis[j + 1];
		myGuis[myGuis.Count() - 1] = gui;
		myChangedFlag = true;
		return true;
	}
	return false;
}

bool QG_Manager::DeactivateGuiInternal(s32 aGuiId, bool anAskHandlerFlag)
{
	QG_Gui* gui = GetGuiById(aGuiId);
	if (!gui)
		return false;
	// Read before the call, because afterwards it is too late to tell a real deactivation from one
	// of an idle GUI.
	const bool wasActiveFlag = gui->myActiveFlag;
	if (gui->Deactivate(anAskHandlerFlag) && wasActiveFlag)
		myChangedFlag = true;
	return true;
}

bool QG_Manager::DeactivateGui(s32 aGuiId)
{
	// The focus goes before the handler is asked, so it stays dropped even if the handler refuses.
	if (myFocusWidget && myFocusWidget->IsInGui(aGuiId))
		myFocusWidget = nullptr;
	return DeactivateGuiInternal(aGuiId, true);
}

bool QG_Manager::DeactivateAllGuis()
{
	myFocusWidget = nullptr;
	for (s32 i = myGuis.Count() - 1; i >= 0; --i)
	{
		const bool wasActiveFlag = myGuis[i]->myActiveFlag;
		// The first refusal ends the walk: GUIs above it are already inactive, those below are
		// untouched.
		if (!myGuis[i]->Deactivate(true))
			return false;
		if (wasActiveFlag)
			myChangedFlag = true;
	}
	return true;
}

bool QG_Manager::AddHandler(s32 aGuiId, QG_Handler* aHandler)
{
	QG_Handler* existing = nullptr;
	if (myHandlers.Find(aGuiId, existing))
		return false;
	myHandlers[aGuiId] = aHandler;
	return true;
}

void QG_Manager::RemoveHandler(s32 aGuiId)
{
	(void)DeactivateGuiInternal(aGuiId, false);
	(void)myHandlers.RemoveKey(aGuiId);
}

void QG_Manager::RemoveHandler(s32 aGuiId, QG_Handler* aHandler)
{
	// A handler that lost the race for its id finds another one here and does nothing.
	if (GetHandler(aGuiId) == aHandler)
		RemoveHandler(aGuiId);
}

bool QG_Manager::AddShortcutHandler(s32 aGuiId, QG_ShortcutHandler* aHandler)
{
	for (const QG_ShortcutHandler* handler : myShortcutHandlers)
		if (handler->GetGuiId() == aGuiId)
			return false;
	return myShortcutHandlers.Add(aHandler);
}

bool QG_Manager::RemoveShortcutHandler(s32 aGuiId)
{
	for (s32 i = 0; i < myShortcutHandlers.Count(); ++i)
		if (myShortcutHandlers[i]->GetGuiId() == aGuiId)
		{
			myShortcutHandlers[i] = myShortcutHandlers[myShortcutHandlers.Count() - 1];
			(void)myShortcutHandlers.SetSize(myShortcutHandlers.Count() - 1);
			return true;
		}
	return false;
}

bool QG_Manager::RemoveShortcutHandler(s32 aGuiId, QG_ShortcutHandler* aHandler)
{
	for (const QG_ShortcutHandler* handler : myShortcutHandlers)
		if (handler->GetGuiId() == aGuiId)
			return handler == aHandler && RemoveShortcutHandler(aGuiId);
	return false;
}

void QG_Manager::SendShortcutSlot(s32 anIndex, bool anAlternateFlag)
{
	// Count is read again on each turn, so the index stays in bounds if a callback adds or removes
	// a handler.
	for (s32 i = 0; i < myShortcutHandlers.Count(); ++i)
		if (FindActiveGui(myShortcutHandlers[i]->GetGuiId()))
			myShortcutHandlers[i]->OnShortcutSlot(anIndex, anAlternateFlag);
}

void QG_Manager::SendShortcutCycle(bool aFlag)
{
	for (s32 i = 0; i < myShortcutHandlers.Count(); ++i)
		if (FindActiveGui(myShortcutHandlers[i]->GetGuiId()))
			myShortcutHandlers[i]->OnShortcutCycle(aFlag);
}

void QG_Manager::SendShortcutSelect(s32 anIndex)
{
	for (s32 i = 0; i < myShortcutHandlers.Count(); ++i)
		if (FindActiveGui(myShortcutHandlers[i]->GetGuiId()))
			myShortcutHandlers[i]->OnShortcutSelect(anIndex);
}

QG_Widget* QG_Manager::SetFocusWidget(QG_Widget* aWidget)
{
	QG_Widget* previous = myFocusWidget;
	// Setting the same widget again sends no focus calls.
	if (previous == aWidget)
		return previous;
	// The old widget is told while it still counts as the focus widget, the new one after it has
	// become it.
	if (previous)
		previous->SetKeyboardFocus(false);
	myFocusWidget = aWidget;
	if (aWidget)
		aWidget->SetKeyboardFocus(true);
	return previous;
}

void QG_Manager::DropFocus(QG_Widget* aWidget)
{
	// Makes no call on the widget, unlike SetFocusWidget.
	if (myFocusWidget == aWidget)
		myFocusWidget = nullptr;
}

s32 QG_Manager::TranslateKey(s32 aCharacter)
{
	// Listed characters become negative codes that cannot clash with ordinary characters: 13 gives
	// -98, 27 gives -97, while 65 stays 65.
	switch (aCharacter)
	{
	case 1: return -96;
	case 2: return -95;
	case 3: return -94;
	case 4: return -93;
	case 5: return -92;
	case 6: return -91;
	case 7: return -99;
	case 8: return -100;
	case 9: return -90;
	case 13: return KEY_ENTER;
	case 27: return KEY_ESCAPE;
	case 127: return -89;
	case 128: return -88;
	case 129: return -87;
	default: return aCharacter;
	}
}

QG_Gui* QG_Manager::PrivTopmostActiveGui()
{
	for (s32 i = myGuis.Count() - 1; i >= 0; --i)
		if (myGuis[i]->myActiveFlag)
			return myGuis[i];
	return nullptr;
}

void QG_Manager::PrivUpdateKeys()
{
	bool escapeFlag = false;
	bool enterFlag = false;
	for (s32 i = 0; i < myKeys.Count(); ++i)
	{
		const s32 key = myKeys[i];
		// Tested for each key, since OnKey may move or drop the focus halfway through the queue.
		if (myFocusWidget)
			(void)myFocusWidget->OnKey(key);
		escapeFlag = escapeFlag || key == KEY_ESCAPE;
		enterFlag = enterFlag || key == KEY_ENTER;
	}
	// The focus is tested after delivery: a widget that gives it up on enter lets the same enter
	// reach the topmost GUI.
	if ((escapeFlag || enterFlag) && !myFocusWidget)
	{
		QG_Gui* topmost = PrivTopmostActiveGui();
		// When both keys were typed in one frame, escape wins and enter is not handled.
		if (topmost && escapeFlag)
			(void)topmost->HandleEscape(this);
		else if (topmost)
			(void)topmost->HandleEnter(this);
	}
	(void)myKeys.SetSize(0);
	// Happens with or without a focus widget.
	if (escapeFlag)
		CloseContextMenus();
}

void QG_Manager::CloseContextMenus()
{
	for (QG_Gui* gui : myGuis)
		gui->CloseContextMenus();
}

void QG_Manager::PrivClearHoverOutsideRefresh()
{
	// An empty list means no refresh was queued, and hover is then left alone everywhere.
	if (myRefreshGuiIds.Count() == 0)
		return;
	for (QG_Gui* gui : myGuis)
	{
		bool listedFlag = false;
		for (s32 id : myRefreshGuiIds)
			listedFlag = listedFlag || id == gui->myId;
		if (listedFlag)
			continue;
		QG_Event fresh(this, nullptr);
		gui->ClearHover(fresh);
	}
	(void)myRefreshGuiIds.SetSize(0);
}

s32 QG_Manager::Update(QG_Device* aDevice, bool aReadButtonsFlag)
{
	// Held for the whole pass, so other threads that take the lock cannot change GUIs under it.
	QT_MutexLock lock(GuiLock());
	ReloadScripts();
	// Keys typed while no widget has the focus are kept for a field that
	// takes the focus in this same update: on a slow frame the click into a
	// field and the first letters typed after it arrive together, and the
	// letters would otherwise be lost. Escape and enter have acted on the
	// topmost GUI already.
	std::vector<s32> unfocusedKeys;
	// Filled only when nothing has the focus, so no key is delivered twice.
	if (!myFocusWidget)
		for (s32 i = 0; i < myKeys.Count(); ++i)
			if (myKeys[i] != KEY_ESCAPE && myKeys[i] != KEY_ENTER)
				unfocusedKeys.push_back(myKeys[i]);
	PrivUpdateKeys();

	QG_Event event(this, aDevice);
	if (myChangedFlag && aDevice)
		aDevice->ClearToolTip();
	// Cleared after the keys were handled, so a change seen in the loop below was made during this
	// pass.
	myChangedFlag = false;

	if (aReadButtonsFlag && aDevice)
	{
		const u32 buttonCount = aDevice->GetNumButtons();
		for (u32 i = 0; i < buttonCount && i < MAX_READ_BUTTONS; ++i)
		{
			// For button 2 each flag is shifted left by 2. Down and up are separate from held, so
			// a quick click within one frame still shows.
			if (aDevice->IsButtonDown(i))
				event.myFlags |= QG_Event::FLAG_BUTTON_HELD << i;
			if (aDevice->WasButtonPressed(i))
				event.myFlags |= QG_Event::FLAG_BUTTON_DOWN << i;
			if (aDevice->WasButtonReleased(i))
				event.myFlags |= QG_Event::FLAG_BUTTON_UP << i;
		}
		if ((event.myFlags & UP_LEFT) != 0)
			mySounds.PlayRelease();
		event.myPressedWidget = myPressedWidget;
	}

	s32 result = UPDATE_DONE;
	bool bottomFlag = true;
	for (s32 i = myGuis.Count() - 1; i >= 0; --i)
	{
		QG_Gui* gui = myGuis[i];
		if (!gui->myActiveFlag)
			continue;
		if (!gui->Update(event, aDevice))
		{
			QC_ERROR("QG_Manager::Update(): error while updating active gui");
			result = UPDATE_ERROR;
			bottomFlag = false;
			break;
		}
		// The stack may have been reordered, so the index can no longer be relied on; the
		// remaining GUIs wait for the next pass.
		if (myChangedFlag)
		{
			// The press is recorded here too, as the early stop skips the block below.
			if ((event.myFlags & DOWN_LEFT) != 0)
				myPressedWidget = event.myNewPressedWidget;
			result = UPDATE_CHANGED;
			bottomFlag = false;
			break;
		}
	}
	if (bottomFlag)
	{
		// A press stores its widget and holding keeps it. On the release frame the GUIs still see
		// it in the event; afterwards neither down nor held is set, and it is forgotten unless the
		// press was taken.
		if ((event.myFlags & DOWN_LEFT) != 0)
			myPressedWidget = event.myNewPressedWidget;
		else if ((event.myFlags & (QG_Event::FLAG_PRESS_TAKEN | HELD_LEFT)) == 0)
			myPressedWidget = nullptr;
	}
	// Set here with keys waiting means that the focus was gained during this update.
	if (myFocusWidget)
		for (s32 key : unfocusedKeys)
			(void)myFocusWidget->OnKey(key);
	// A widget of an active GUI held the pointer this pass.
	myPointerOverGuiFlag = event.myGuiId != QG_Event::NoGuiId();
	PrivClearHoverOutsideRefresh();
	(void)myKeys.SetSize(0);
	return result;
}

void QG_Manager::ResetGuiUpdateFlags()
{
	for (QG_Gui* gui : myGuis)
		gui->myInputSuspendedFlag = false;
}

void QG_Manager::SetGuiUpdateFlags()
{
	// Following this with ResetGuiUpdateFlag for one id leaves input on for that GUI alone.
	for (QG_Gui* gui : myGuis)
		gui->myInputSuspendedFlag = true;
}

bool QG_Manager::ResetGuiUpdateFlag(s32 aGuiId)
{
	QG_Gui* gui = GetGuiById(aGuiId);
	if (!gui)
		return false;
	gui->myInputSuspendedFlag = false;
	return true;
}

void QG_Manager::ClearAllWidgetImages()
{
	for (QG_Gui* gui : myGuis)
		for (s32 i = 0; i < gui->GetWidgetCount(); ++i)
			gui->GetWidgetAt(i)->ClearImage();
}

void QG_Manager::UpdateAllWidgetLayouts()
{
	for (QG_Gui* gui : myGuis)
		for (s32 i = 0; i < gui->GetWidgetCount(); ++i)
			gui->GetWidgetAt(i)->UpdateLayout();
}

void QG_Manager::AddDeferredDraw(QG_Widget* aWidget, const QG_DeferredDraw& aBlock)
{
	(void)myDeferredDraws.Add(DeferredDrawEntry{aWidget, aBlock});
}

void QG_Manager::Draw()
{
	QR_Render::EnterDeviceLock();
	(void)myDeferredDraws.SetSize(0);
	// Widgets can queue deferred blocks while they draw; the list was emptied first so that no
	// older block is drawn.
	for (QG_Gui* gui : myGuis)
		gui->Draw();
	for (s32 i = 0; i < myDeferredDraws.Count(); ++i)
	{
		// Copied, since DrawDeferred may queue more and move the array. Blocks added that way are
		// drawn in this same loop.
		const DeferredDrawEntry entry = myDeferredDraws[i];
		entry.myObject->DrawDeferred(entry.myBlock);
	}
	(void)myDeferredDraws.SetSize(0);
	// Context menus come last, so they lie above every GUI and deferred block.
	for (QG_Gui* gui : myGuis)
		gui->DrawContextMenus();
	QR_Render::LeaveDeviceLock();
}
