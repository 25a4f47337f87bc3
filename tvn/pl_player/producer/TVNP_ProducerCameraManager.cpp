/*
 * Refreshes the camera widgets from the links on each Draw and turns button-up events into moves
 * of the main camera. Draw updates the stored positions, the command points and the aids before
 * the grid's own Draw, so the grid works on a current widget list. Spawned aids pass from a static
 * entry point through a pending queue into widgets kept in ascending order of end time. That order
 * lets the removal look at the front alone and lets the duplicate search stop early.
 */
#include "TVNP_ProducerCameraManager.h"

#include "PL3D_Tweaker.h"
#include "PLCO_SupportThing.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerCommandPointCameraWidget.h"
#include "TVNP_ProducerDivizizarCameraWidget.h"
#include "TVNP_ProducerMegaMapCameraWidget.h"
#include "TVNP_ProducerStoredCameraWidget.h"
#include "TVNP_ProducerSupportCameraWidget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	const char* const locShowNumbersName = "Producer.ShowCameraNumbers";

	// The ids of the array's widgets, apart from the GUI file's (name hashes).
	s32 ourNextWidgetId = 0x50520000;

	// An aid's name for the log (its characters past 7 bits as '?').
	std::string locLogName(const std::u16string& aName)
	{
		// Each UTF-16 unit gives one character, so a surrogate pair shows as two question marks.
		std::string name;
		for (char16_t c : aName)
			name.push_back(c < 0x80 ? char(c) : '?');
		return name;
	}

	// An aid for the log: its type's name hash and display name, its team
	// and its target's x and z.
	std::string locDescribe(const TVNP_ProducerSupportEvent& anEvent)
	{
		// snprintf cuts a long name to fit the 160 bytes and still terminates the text.
		char text[160];
		std::snprintf(text, sizeof(text), "%u '%s' of team %d at (%.2f, %.2f)", anEvent.myTypeHash,
			locLogName(anEvent.myDisplayName).c_str(), anEvent.myTeam, f64(anEvent.myTarget.x), f64(anEvent.myTarget.z));
		return text;
	}

	// Null when the hook is empty or gives no manager, so callers test the result before use.
	PLP_TvnCamera* locMainCamera(const TVNP_ProducerCameraLinks& aLinks)
	{
		PLP_CameraManager* manager = aLinks.myCameraManager ? aLinks.myCameraManager() : nullptr;
		return manager ? manager->GetMainCamera() : nullptr;
	}
}

TVNP_ProducerCameraManager::TVNP_ProducerCameraManager(s32 anId, f32 anX, f32 aY, f32 aWidth, f32 aHeight, QG_Gui* aParent)
	: TVNP_ProducerCameraManager(anId, anX, aY, aWidth, aHeight, aParent, TVNP_ProducerCameraLinks::MakeFromPlayer())
{
}

TVNP_ProducerCameraManager::TVNP_ProducerCameraManager(s32 anId, f32 anX, f32 aY, f32 aWidth, f32 aHeight, QG_Gui* aParent,
	const TVNP_ProducerCameraLinks& aLinks)
	: TVNP_ProducerCameraGrid(anId, anX, aY, aWidth, aHeight, aParent)
{
	// Copied before any widget is made: UpdateStoredCameras reads the links at once, and
	// MakeCreateInfo hands each widget the address of this member, not a copy. The links must
	// therefore stay in place as long as the widgets use them.
	myLinks = aLinks;
	myPendingSupportEvents.reserve(4);
	ourInstance = this;
	UpdateStoredCameras();
	AddWidget(new TVNP_ProducerMegaMapCameraWidget(MakeCreateInfo()));
	TVNP_ProducerCameraWidget* broadcast = new TVNP_ProducerDivizizarCameraWidget(MakeCreateInfo());
	AddWidget(broadcast);
	Pin(broadcast);
	if (QR_Console* console = QR_Console::ourConsole)
		console->AddVariable(locShowNumbersName, &TVNP_ProducerCameraWidget::ourShowCameraNumbersFlag);
}

TVNP_ProducerCameraManager::~TVNP_ProducerCameraManager()
{
	// A manager created later has put itself in ourInstance, and destroying an older one must not
	// unpublish it.
	if (ourInstance == this)
		ourInstance = nullptr;
	if (QR_Console* console = QR_Console::ourConsole)
		console->Remove(locShowNumbersName);
	PL3D_RemoveConsoleVariables(locShowNumbersName);
}

TVNP_ProducerCameraWidget::CreateInfo TVNP_ProducerCameraManager::MakeCreateInfo()
{
	TVNP_ProducerCameraWidget::CreateInfo info;
	info.myGui = PrivGui();
	// Counts up and is not wound back when a widget goes. HandleEvent finds widgets by this id and
	// an orbit records it as its owner, so a new widget does not inherit the orbit of a removed
	// one.
	info.myId = ourNextWidgetId++;
	info.myLinks = &myLinks;
	return info;
}

void TVNP_ProducerCameraManager::Draw()
{
	// Written on every Draw, so a changed setting takes effect with the next frame. With an empty
	// hook the static keeps its previous value.
	if (myLinks.myAutoRotateMinHeight)
		PLP_TvnCamera::ourOrbitMinHeight = myLinks.myAutoRotateMinHeight();
	UpdateStoredCameras();
	AddCommandPointCameras();
	UpdateSupportCameras();
	TVNP_ProducerCameraGrid::Draw();
}

void TVNP_ProducerCameraManager::UpdateStoredCameras()
{
	const PLP_CameraManager* manager = myLinks.myCameraManager ? myLinks.myCameraManager() : nullptr;
	// Without a camera manager the existing widgets stay as they are; they are not taken for
	// cleared slots.
	if (!manager)
		return;
	for (s32 n = 0; n < NUM_STORED_CAMERAS; ++n)
	{
		const PLP_CameraManager::StoredPosition& slot = manager->GetStoredSlot(n);
		const f32 values[6] = {slot.myPosition[0], slot.myPosition[1], slot.myPosition[2], slot.myPitch, slot.myHeading, slot.myFov};
		if (slot.myValidFlag)
		{
			// An unchanged slot is skipped so that it is not marked dirty every frame. The widget
			// test matters for a valid slot whose six values are all zero: it equals the zeroed
			// copy and would otherwise get no widget.
			if (std::memcmp(values, myStoredCameraCopies[n], sizeof(values)) == 0 && myStoredCameraWidgets[n])
				continue;
			if (!myStoredCameraWidgets[n])
			{
				myStoredCameraWidgets[n] = new TVNP_ProducerStoredCameraWidget(MakeCreateInfo(), n);
				AddWidget(myStoredCameraWidgets[n]);
			}
			std::memcpy(myStoredCameraCopies[n], values, sizeof(values));
			myStoredCameraWidgets[n]->myDirtyFlag = true;
		}
		else if (myStoredCameraWidgets[n])
		{
			// Taken out of the grid before the delete, so the grid holds no pointer to a destroyed
			// widget.
			RemoveWidget(myStoredCameraWidgets[n]);
			delete myStoredCameraWidgets[n];
			myStoredCameraWidgets[n] = nullptr;
			// A position stored again with the same values gets its picture
			// back.
			std::memset(myStoredCameraCopies[n], 0, sizeof(myStoredCameraCopies[n]));
		}
	}
}

void TVNP_ProducerCameraManager::AddCommandPointCameras()
{
	if (myCommandPointCamerasAddedFlag)
		return;
	// Set before the points are read, so this runs once per manager, even when the hook is empty
	// or gives no points.
	myCommandPointCamerasAddedFlag = true;
	std::vector<TVNP_CommandPoint*> points;
	if (myLinks.myCommandPoints)
		myLinks.myCommandPoints(points);
	s32 added = 0;
	for (size_t i = 0; i < points.size(); ++i)
	{
		if (points[i])
		{
			// The number is the place in the player's list, with null entries counted: a list of
			// A, null, C gives cameras 1 and 3.
			AddWidget(new TVNP_ProducerCommandPointCameraWidget(MakeCreateInfo(), points[i], s32(i) + 1));
			++added;
		}
	}
	Arrange();
	const TVNP_ProducerCameraWidget* broadcast = TVNP_ProducerDivizizarCameraWidget::GetInstance();
	s32 strategicMaps = 0;
	s32 stored = 0;
	for (const TVNP_ProducerCameraWidget* widget : myWidgets)
	{
		strategicMaps += dynamic_cast<const TVNP_ProducerMegaMapCameraWidget*>(widget) ? 1 : 0;
		stored += dynamic_cast<const TVNP_ProducerStoredCameraWidget*>(widget) ? 1 : 0;
	}
	QC_LOG("Producer camera array: %d cameras in %d x %d cells, %d strategic map camera, %d stored position cameras, "
		"%d command point cameras, the broadcast picture number %d",
		GetWidgetCount(), GetColumns(), GetRows(), strategicMaps, stored, added, broadcast ? broadcast->GetNumber() : -1);
}

void TVNP_ProducerCameraManager::UpdateSupportCameras()
{
	// Read once, so that all removals of this pass are judged by the same time.
	const f32 now = QI_Time::ourCurrentTime;
	// 1. Aids that ended more than 5 s ago.
	while (!mySupportWidgets.empty() && mySupportWidgets.front()->GetEndTime() < now - 5.0f)
	{
		// The front widget has the earliest end, so the loop stops at the first one still in its
		// time. An aid that ended at 100.0 stays at 105.0 and goes at 105.1. The log line needs
		// the widget, so the delete comes last.
		TVNP_ProducerSupportCameraWidget* widget = mySupportWidgets.front();
		mySupportWidgets.erase(mySupportWidgets.begin());
		QC_LOG("Producer camera array: tactical aid camera %s removed at %.3f (its aid ended at %.3f)",
			locDescribe(widget->GetEvent()).c_str(), f64(now), f64(widget->GetEndTime()));
		RemoveWidget(widget);
		delete widget;
	}
	// 2. The aids the in-game UI keeps.
	if (myLinks.myActiveSupportEvents)
	{
		// The same aids are offered again every frame while the hook lists them;
		// PrivOfferSupportEvent drops those that already have a widget.
		std::vector<TVNP_ProducerSupportEvent> active;
		myLinks.myActiveSupportEvents(active);
		for (const TVNP_ProducerSupportEvent& event : active)
			PrivOfferSupportEvent(event, event.myEndTime);
	}
	// 3. The spawned aids handed in.
	std::vector<TVNP_ProducerSupportEvent> pending;
	// Swapped out first, which empties the queue and offers each event once; an event queued
	// during the loop would wait for the next pass.
	pending.swap(myPendingSupportEvents);
	// The half second lets a queued aid match a widget that ends slightly later: an event ending
	// at 30.0 is compared with widgets ending up to 30.5.
	for (const TVNP_ProducerSupportEvent& event : pending)
		PrivOfferSupportEvent(event, event.myEndTime + 0.5f);
}

void TVNP_ProducerCameraManager::PrivOfferSupportEvent(const TVNP_ProducerSupportEvent& anEvent, f32 aBound)
{
	if (!anEvent.GetDisplayName()[0])
		return;
	for (const TVNP_ProducerSupportCameraWidget* widget : mySupportWidgets)
	{
		// The widgets are sorted by end time, so none after this one can be within the bound. With
		// ends 10, 20 and 30 and a bound of 20.5, the first two are compared and the search stops
		// at the third.
		if (widget->GetEndTime() > aBound)
			break;
		if (widget->GetEvent().IsSameAs(anEvent))
			return;
	}
	PrivAddSupportWidget(anEvent);
}

void TVNP_ProducerCameraManager::PrivAddSupportWidget(const TVNP_ProducerSupportEvent& anEvent)
{
	static const u32 artilleryMarker = QC_HashString("SPECIAL_ArtilleryMarker");
	if (anEvent.myTypeHash == artilleryMarker)
	{
		QC_LOG("Producer camera array: no camera for the artillery marker %s", locDescribe(anEvent).c_str());
		return;
	}
	TVNP_ProducerSupportCameraWidget* widget = new TVNP_ProducerSupportCameraWidget(MakeCreateInfo(), anEvent, true);
	AddWidget(widget);
	// Finds the first widget that ends no earlier than the new aid, which keeps the ascending
	// order the removal and the duplicate search depend on. With ends 10, 20 and 30, a new end of
	// 20 goes in before the old 20.
	auto place = std::find_if(mySupportWidgets.begin(), mySupportWidgets.end(),
		[&anEvent](const TVNP_ProducerSupportCameraWidget* aWidget) { return aWidget->GetEndTime() >= anEvent.myEndTime; });
	mySupportWidgets.insert(place, widget);
	QC_LOG("Producer camera array: tactical aid camera %s added at %.3f (its aid ends at %.3f)", locDescribe(anEvent).c_str(),
		f64(QI_Time::ourCurrentTime.load()), f64(anEvent.myEndTime));
}

void TVNP_ProducerCameraManager::AddPendingSupportEvent(const TVNP_ProducerSupportEvent& anEvent)
{
	myPendingSupportEvents.push_back(anEvent);
}

void TVNP_ProducerCameraManager::AddSupportEvent(const PLCO_SupportThing& aType, s32 aTeam, const QC_Vector3f& aTarget,
	const QC_Vector3f& aStrikeDirection, const std::u16string& anOwnerName, f32 anElapsed)
{
	TVNP_ProducerCameraManager* manager = ourInstance;
	const char16_t* name = aType.GetGuiName();
	if (!manager)
		return;
	// Tested before the announcement, so an aid without a name is not announced either.
	if (!name || !name[0])
	{
		QC_LOG("Producer camera array: tactical aid %u of team %d has no name: no camera", aType.GetNameHash(), aTeam);
		return;
	}
	const TVNP_ProducerCameraLinks& links = manager->myLinks;
	if (links.myPlayDeploySounds && links.myPlayDeploySounds() && links.myAnnounceSupport)
		links.myAnnounceSupport(aType);
	TVNP_ProducerSupportEvent event;
	event.SetType(&aType);
	event.myTeam = aTeam;
	event.myTarget = aTarget;
	event.myStrikeDirection = aStrikeDirection;
	event.myOwnerName = anOwnerName;
	// At time 100 with a time to live of 20, a marker delay of 5, an initial delay of 3 and 2
	// already elapsed, the aid ends at 120.
	event.myEndTime = QI_Time::ourCurrentTime + aType.GetMarkerTimeToLive() + aType.GetMarkerTimeDelay() -
		aType.GetInitialTimeDelay() - anElapsed;
	QC_LOG("Producer camera array: tactical aid %s handed in at %.3f (its aid ends at %.3f)", locDescribe(event).c_str(),
		f64(QI_Time::ourCurrentTime.load()), f64(event.myEndTime));
	// The widget is made in the next Draw, after the aids of the in-game UI were offered, so an
	// aid present in both gets one widget.
	manager->AddPendingSupportEvent(event);
}

bool TVNP_ProducerCameraManager::HandleEvent(QG_Event& anEvent)
{
	if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_UP) == 0)
		return false;
	TVNP_ProducerCameraWidget* widget = FindWidget(anEvent.myWidgetId);
	if (!widget)
		return false;
	// The event's own device gives the position first, then the cursor hook. With neither, the
	// click cannot hit the corner button or the lower half and counts as a click on the first
	// camera.
	f32 x = 0.0f, y = 0.0f;
	bool cursorFlag = false;
	if (anEvent.myDevice)
	{
		x = anEvent.myDevice->GetX();
		y = anEvent.myDevice->GetY();
		cursorFlag = true;
	}
	else if (myLinks.myCursor)
		cursorFlag = myLinks.myCursor(x, y);
	// 1. The corner button: an orbit around the focus point, or its end.
	QC_Vector3f focus;
	f32 button[4];
	widget->GetFocusButtonRect(button);
	// Without a button size the rectangle shrinks to a point on the widget's corner; the width
	// test keeps a click exactly there from counting as a hit.
	if (cursorFlag && widget->GetFocusPoint(focus) && x >= button[0] && x <= button[2] && y >= button[1] && y <= button[3] &&
		button[2] > button[0])
	{
		PLP_TvnCamera* camera = locMainCamera(myLinks);
		if (widget->IsMainCameraOrbitingHere())
		{
			if (camera)
				camera->StopScriptedMotion(true);
			return true;
		}
		TVNP_ProducerCameraState state;
		// The jump comes first because it stops scripted motion and moves the camera to the
		// widget's view, from where the orbit starts. If the widget gives no camera, the click
		// falls through to the picture step.
		if (widget->GetCamera(state) && widget->JumpTo(0))
		{
			const f32 frequency = myLinks.myAutoRotateFrequency ? myLinks.myAutoRotateFrequency() : 0.25f;
			// The random value picks the direction: up to 0x3FFF the speed is negative, above it
			// positive.
			const f32 speed = QC_Rand15() <= 0x3FFF ? -frequency : frequency;
			if (camera)
				camera->StartOrbit(focus, camera->GetPosition(), speed, widget->GetId());
			return true;
		}
	}
	// 2. The picture: camera 1 on the lower half of a two-camera widget.
	TVNP_ProducerCameraState state;
	// Both cameras must answer before the halves count. For a widget at y 0.5 with height 0.2 the
	// border is 0.6, so a click at 0.65 picks camera 1.
	s32 choice = 0;
	if (widget->GetCamera(state) && widget->GetSecondCamera(state) && cursorFlag &&
		y > widget->myY + widget->myHeight * 0.5f)
		choice = 1;
	if (widget->JumpTo(choice))
	{
		if (myLinks.myClearCanvas)
			myLinks.myClearCanvas();
		return true;
	}
	return false;
}
