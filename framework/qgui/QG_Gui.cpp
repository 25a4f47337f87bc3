/*
 * Runs a GUI through its life: finding widgets, activation with a handler, the frame update,
 * drawing and keys. Update is the hub: the context menus look at the event first, then one hovered
 * widget is picked and given it, then the focus widget may replace it, and the handler hears what
 * is left. These stages talk through the one QG_Event, whose flags, widget id and GUI id they
 * rewrite, so their order matters. Update tests the active flag again after the input pass,
 * because a callback may have deactivated the GUI.
 */
#include "QG_Gui.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_GuiAnimator.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QI_Time.h"

#include <new>

QG_Gui::ScriptCallback QG_Gui::ourScriptCallback = nullptr;

namespace
{
	constexpr u32 HELD_LEFT = QG_Event::FLAG_BUTTON_HELD;
	constexpr u32 HELD_RIGHT = QG_Event::FLAG_BUTTON_HELD << 1;
	constexpr u32 UP_LEFT = QG_Event::FLAG_BUTTON_UP;
}

QG_Gui* QG_Gui::Create(const char* aName, QG_Manager* aManager, s32 aWidgetCount)
{
	QG_Gui* gui = new (std::nothrow) QG_Gui(aName);
	if (gui)
		gui->SetManager(aManager, aWidgetCount);
	return gui;
}

// The id is the name's hash, a null name counting as empty, so lookups by name and by id meet in
// the same number.
QG_Gui::QG_Gui(const char* aName) : myId(s32(QC_HashString(aName ? aName : ""))), myName(aName) {}

QG_Gui::~QG_Gui()
{
	delete myAnimator;
}

bool QG_Gui::LoadAnimationScript(const char* aScript)
{
	if (!myAnimator)
		myAnimator = new (std::nothrow) QG_GuiAnimator;
	if (!myAnimator)
		return false;
	myAnimator->LoadAnimations(this, aScript);
	return true;
}

void QG_Gui::SetManager(QG_Manager* aManager, s32 aWidgetCount)
{
	myManager = aManager;
	if (aWidgetCount > 0)
		myChildren.Reserve(aWidgetCount);
}

bool QG_Gui::AddWidget(QG_Widget* aWidget)
{
	if (!myChildren.Add(aWidget))
		return false;
	// The parent is set once the list has taken the widget; on false the widget is unchanged and
	// still the caller's.
	aWidget->myParent = this;
	return true;
}

void QG_Gui::SetContextMenuLook(const char* aFont, const char* aPrefab, const char* aSelPrefab)
{
	myFont = aFont;
	myPrefab = aPrefab;
	mySelPrefab = aSelPrefab;
}

QG_Widget* QG_Gui::GetBaseWidgetById(s32 anId, bool aQuietFlag)
{
	for (QG_Widget* widget : myChildren)
		if (widget->myId == anId)
			return widget;
	if (!aQuietFlag)
		QC_ERROR("Failed to find widget '%d'", anId);
	return nullptr;
}

QG_Widget* QG_Gui::GetBaseWidget(const char* aName, bool aQuietFlag)
{
	// Looked up quietly by hash, so that a miss is logged once, with the readable name instead of
	// the number.
	QG_Widget* widget = GetBaseWidgetById(s32(QC_HashString(aName ? aName : "")), true);
	if (!widget && !aQuietFlag)
		QC_ERROR("Failed to find widget '%s'", aName ? aName : "");
	return widget;
}

bool QG_Gui::IsPointOverWidget(f32 anX, f32 aY)
{
	// The edges do not count: a widget at x 0.25 with width 0.5 holds 0.5 but neither 0.25 nor
	// 0.75.
	for (const QG_Widget* widget : myChildren)
		if (widget->myX < anX && anX < widget->myX + widget->myWidth && widget->myY < aY &&
			aY < widget->myY + widget->myHeight)
			return true;
	return false;
}

bool QG_Gui::Activate(QG_Handler* aHandler)
{
	// An active GUI keeps the handler it has; aHandler is ignored.
	if (myActiveFlag)
		return true;
	myHandler = aHandler;
	myInputSuspendedFlag = false;
	// Handler and flag are set before the call, so ActivateWithGui already sees an active GUI; a
	// refusal takes both back.
	myActiveFlag = true;
	if (!aHandler->ActivateWithGui(this))
	{
		myActiveFlag = false;
		myHandler = nullptr;
	}
	for (QG_Widget* widget : myChildren)
		widget->OnActivate();
	if (myActiveFlag && myAnimator)
		myAnimator->PlayOnActivate(this);
	if (myActiveFlag && ourScriptCallback)
		ourScriptCallback("OnGuiActivated", this, myId);
	return myActiveFlag;
}

bool QG_Gui::Deactivate(bool anAskHandlerFlag)
{
	if (!myActiveFlag)
		return true;
	for (QG_Widget* widget : myChildren)
		widget->OnDeactivate();
	if (anAskHandlerFlag && myHandler && !myHandler->Deactivate())
		return false;
	// The handler may point at another GUI by now; that link must stay.
	if (myHandler && myHandler->myGui == this)
		myHandler->myGui = nullptr;
	myActiveFlag = false;
	myHandler = nullptr;
	if (ourScriptCallback)
		ourScriptCallback("OnGuiDeactivated", this, myId);
	return true;
}

void QG_Gui::SetAllWidgetsState(s32 aState)
{
	for (QG_Widget* widget : myChildren)
		widget->SetState(aState);
	if (aState == QG_Widget::STATE_NORMAL && myManager)
		myManager->QueueGuiRefresh(myId);
}

void QG_Gui::Draw()
{
	if (myHiddenFlag || !myActiveFlag)
		return;
	// By index: a widget's drawing may add widgets to the GUI or remove
	// them (the producer's camera array keeps its pictures up to date
	// there), which moves or regrows the list.
	for (s32 i = 0; i < myChildren.Count(); ++i)
		myChildren[i]->DrawAnimated();
}

bool QG_Gui::Update(QG_Event& anEvent, QG_Device* aDevice)
{
	anEvent.mySuspendedFlag = myInputSuspendedFlag;
	if (!myActiveFlag)
		return true;
	// The input pass runs while no GUI has claimed the event; PrivUpdateInternal writes its id
	// there when a widget is hovered. The animator and the handler's update below do not depend on
	// the claim.
	if (anEvent.myGuiId == QG_Event::NoGuiId() && !PrivUpdateInternal(aDevice, myHandler, anEvent))
	{
		QC_ERROR("QG_ActiveGui::Update(): error while updating gui");
		return false;
	}
	if (myActiveFlag && myAnimator)
		myAnimator->Step(this, QI_Time::ourElapsedTime.load());
	if (myActiveFlag && myHandler && !myHandler->Update())
	{
		QC_ERROR("QG_ActiveGui::Update(): error while updating handler");
		return false;
	}
	return true;
}

void QG_Gui::CloseContextMenus()
{
	for (QG_Widget* widget : myChildren)
		widget->myContextMenu.Close();
}

void QG_Gui::DrawContextMenus()
{
	if (!myActiveFlag)
		return;
	for (QG_Widget* widget : myChildren)
		if (widget->myContextMenu.IsShown())
			widget->myContextMenu.Draw();
}

// Menus without entries are skipped. A press inside a menu picks the entry, closes the menu and
// ends the whole input pass; a press outside closes it and goes on, so the same press still
// reaches the widget under the pointer.
bool QG_Gui::PrivUpdateContextMenus(QG_Device* aDevice, QG_Handler* aHandler, const QG_Event& anEvent)
{
	for (QG_Widget* widget : myChildren)
	{
		QG_ContextMenu& menu = widget->myContextMenu;
		if (!menu.HasEntries())
			continue;
		menu.UpdateHover(aDevice);
		const bool insideFlag = menu.IsPointInside(aDevice);
		if (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		{
			if (insideFlag)
			{
				const s32 entry = menu.GetSelectedEntry();
				// With a negative entry nothing is selected, yet the press is consumed.
				if (entry >= 0)
					aHandler->HandleContextMenuSelection(menu, entry);
				if (myManager)
					myManager->myChangedFlag = true;
				menu.Close();
				return true;
			}
			menu.Close();
		}
		else if ((anEvent.myFlags & HELD_RIGHT) != 0 && myRightButtonUpFlag && !insideFlag)
			menu.Close();
	}
	return false;
}

void QG_Gui::PrivOpenContextMenu(QG_Widget* aWidget, QG_Handler* aHandler)
{
	QG_ContextMenu& menu = aWidget->myContextMenu;
	// -1 marks a look the menu has not been given; one set earlier is kept.
	if (menu.myPrefab == -1)
		menu.SetPrefab(myPrefab.GetText());
	if (menu.myFont == -1)
		menu.SetFont(myFont.GetText());
	if (menu.mySelPrefab == -1)
		menu.SetSelPrefab(mySelPrefab.GetText());
	(void)aHandler;
}

bool QG_Gui::PrivUpdateInternal(QG_Device* aDevice, QG_Handler* aHandler, QG_Event& anEvent)
{
	if (PrivUpdateContextMenus(aDevice, aHandler, anEvent))
		return true;

	// Hover: the last widget in order that holds the pointer, or the one that
	// captured it with the left button. An open list is drawn over the
	// widgets after its box: while it holds the pointer they do not take it.
	QG_Widget* focus = myManager ? myManager->myFocusWidget : nullptr;
	if (focus && !focus->IsInGui(myId))
		focus = nullptr;
	QG_Widget* hovered = nullptr;
	bool captureFlag = false;
	bool openPartFlag = false;
	for (QG_Widget* widget : myChildren)
	{
		// A pressed widget with the capture flag keeps the pointer while the left button is held
		// and in the frame of its release, even when the pointer has left its rectangle.
		if (widget == anEvent.myPressedWidget && widget->myCaptureFlag &&
			(anEvent.myFlags & (HELD_LEFT | UP_LEFT)) != 0)
		{
			hovered = widget;
			captureFlag = true;
		}
		else if (!captureFlag && !openPartFlag && widget->IsInside(aDevice) && widget->AcceptsEvents())
		{
			// A later widget lies on top, so it takes the hover over. With the pointer in A and C
			// but not in B, A is taken first, B hears OnMouseLeave, then A hears it too and C
			// stays hovered.
			if (hovered && hovered->GetState() != QG_Widget::STATE_HIDDEN)
				hovered->OnMouseLeave(anEvent);
			hovered = widget;
			openPartFlag = widget->IsPointerOverOpenPart(aDevice);
		}
		else if (widget->GetState() != QG_Widget::STATE_HIDDEN)
			widget->OnMouseLeave(anEvent);
	}

	if (hovered)
	{
		if (myManager->myLastPointerGuiId != myId)
			myManager->QueueGuiRefresh(myId);
		myManager->myLastPointerGuiId = myId;
		anEvent.myGuiId = myId;
		anEvent.myDevice = aDevice;
		HoverStep(hovered, anEvent);
		// The release reaches the widget through HoverStep first; the leave has to follow it, not
		// come before.
		if (captureFlag && (anEvent.myFlags & UP_LEFT) != 0 && hovered->GetState() != QG_Widget::STATE_HIDDEN)
			hovered->OnMouseLeave(anEvent);
	}

	// The keyboard focus widget hears the frames in which the pointer does
	// nothing but rest.
	if (focus && (anEvent.myFlags == 0 || anEvent.myFlags == QG_Event::FLAG_POINTER_OVER))
	{
		// The flags are zeroed to see whether the focus widget raises any itself. If it does, the
		// event goes on with its id and flags; if not, the copy restores what the hover step left.
		const QG_Event copy(anEvent);
		anEvent.myFlags = 0;
		if (focus->GetState() == QG_Widget::STATE_NORMAL && !anEvent.mySuspendedFlag)
		{
			anEvent.myWidgetId = focus->myId;
			focus->OnFocusUpdate(anEvent);
		}
		if (anEvent.myFlags == 0)
			anEvent = copy;
	}

	const u32 flags = anEvent.myFlags;
	// The handler is called for any flag while a widget is hovered, for any flag beyond
	// pointer-over while this GUI has the focus widget, and for a change notice in any case. A
	// button held over empty space without focus stays quiet.
	const bool quietFlag = (flags == 0 || !hovered) && ((flags & ~u32(QG_Event::FLAG_POINTER_OVER)) == 0 || !focus) &&
		(flags & QG_Event::FLAG_CHANGE_NOTIFY) == 0;
	if (!quietFlag)
	{
		// myRightButtonUpFlag still tells of the previous pass here, so a button held for ten
		// frames opens the menu once.
		if (hovered && myRightButtonUpFlag && (flags & HELD_RIGHT) != 0)
		{
			// A fresh right press: the widget's menu, unless it is filled.
			myRightButtonUpFlag = false;
			if (!hovered->myContextMenu.HasEntries())
			{
				if (myManager)
					myManager->CloseContextMenus();
				anEvent.myDevice = aDevice;
				(void)hovered->OnContextMenu(anEvent);
				PrivOpenContextMenu(hovered, aHandler);
				if (!aHandler->SetupContextMenu(hovered->myContextMenu))
				{
					QC_ERROR("QG_Gui::Update(): error while setting up context menu for widget id %d", hovered->myId);
					return false;
				}
			}
		}
		if (!aHandler->HandleEvent(anEvent))
		{
			QC_ERROR("QG_Gui::Update(): error while handling event (event flags: %d - widget id: %d)",
				s32(anEvent.myFlags), hovered ? hovered->myId : 0);
			return false;
		}
	}
	myRightButtonUpFlag = (anEvent.myFlags & HELD_RIGHT) == 0;
	return true;
}

void QG_Gui::HoverStep(QG_Widget* aWidget, QG_Event& anEvent)
{
	if (aWidget->GetState() == QG_Widget::STATE_HIDDEN)
		return;
	aWidget->myContextMenu.myHoveredEntry = -1;
	anEvent.myFlags |= QG_Event::FLAG_POINTER_OVER;
	QG_Device* device = anEvent.myDevice;
	if (device)
	{
		if (!aWidget->myToolTip.IsEmpty())
			device->SetToolTip(aWidget->myToolTip.GetText());
		else
			device->ClearToolTip();
		QG_ToolTipInfo* info = aWidget->myToolTipRef.IsEmpty() ? nullptr : device->GetToolTipInfo();
		if (info)
			info->SetRef(aWidget->myToolTipRef.GetText());
	}
	if (!anEvent.mySuspendedFlag && aWidget->GetState() != QG_Widget::STATE_DISABLED)
	{
		anEvent.myWidgetId = aWidget->myId;
		aWidget->OnMouseOver(anEvent);
	}
	else if (aWidget->myReportHoverFlag)
	{
		// Overwrites the flags: the handler learns which widget the pointer rests on, but no
		// button state gets through.
		anEvent.myFlags = QG_Event::FLAG_POINTER_OVER;
		anEvent.myWidgetId = aWidget->myId;
	}
}

bool QG_Gui::PrivHandleKey(QG_Manager* aManager, u32 aFlag)
{
	if (!myActiveFlag)
		return false;
	if (myHandler)
	{
		QG_Event event(aManager, nullptr);
		event.myFlags = aFlag;
		(void)myHandler->HandleEvent(event);
		// The handler takes the key by clearing its flag in the event; its return value is not
		// used.
		if ((event.myFlags & aFlag) == 0)
			return true;
	}
	const bool escapeFlag = aFlag == QG_Event::FLAG_ESCAPE;
	for (QG_Widget* widget : myChildren)
	{
		if (escapeFlag ? (widget->myHandleEscapeFlag && widget->OnEscape(aManager))
					   : (widget->myHandleEnterFlag && widget->OnEnter(aManager)))
			return true;
	}
	return false;
}

bool QG_Gui::HandleEscape(QG_Manager* aManager)
{
	return PrivHandleKey(aManager, QG_Event::FLAG_ESCAPE);
}

bool QG_Gui::HandleEnter(QG_Manager* aManager)
{
	return PrivHandleKey(aManager, QG_Event::FLAG_ENTER);
}

void QG_Gui::ClearHover(QG_Event& anEvent)
{
	for (QG_Widget* widget : myChildren)
		if (widget->GetState() != QG_Widget::STATE_HIDDEN)
			widget->OnMouseLeave(anEvent);
}

void QG_Gui::DropFocus(QG_Widget* aWidget)
{
	if (myManager)
		myManager->DropFocus(aWidget);
}

void QG_Gui::AddDeferredDraw(QG_Widget* aWidget, const QG_DeferredDraw& aBlock)
{
	if (myManager)
		myManager->AddDeferredDraw(aWidget, aBlock);
}
