/*
 * Shows where support things are aimed and placed: one preview that follows the user's aim, and a
 * list of placed markers that expire. Both use the same Record, so the code for air markers,
 * labels and ending serves either. Records only point to models held by the effect container in
 * myLinks, and each must be ended through it before its record is overwritten or dropped. The
 * preview has to be renewed by PreviewMarker between two Update calls, as Update ends one that was
 * not. Label drawing also changes state: it starts and stops the highlight that shows or fades the
 * ground models of other players.
 */
#include "TVNP_SupportMarkerContainer.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PLCO_SupportThing.h"
#include "PLP_GenericModel.h"
#include "PLP_UnitEffects.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	constexpr f32 locPi = 3.14159265f;
	constexpr f32 locTwoPi = 2.0f * locPi;
	// The markers' ids in the effect container.
	constexpr s32 locMarkerModelId = 0x51000000;
	// Keeps a placed marker's lifetime above 0, the value given to the preview and air markers,
	// which are ended by hand.
	constexpr f32 locShortestLife = 0.001f;

	f32 locMarkerNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// aValue wrapped into [-pi, pi).
	f32 locWrapSigned(f32 aValue)
	{
		// std::fmod keeps the sign of its first argument, so a negative rest gets one turn added.
		// Example: 4 becomes 7.14, leaves 0.86 and ends as -2.28, the same angle reached the
		// shorter way round.
		f32 value = std::fmod(aValue + locPi, locTwoPi);
		if (value < 0.0f)
			value += locTwoPi;
		return value - locPi;
	}

	void locColor(PL3D_Rep* aRep, u32 aColor)
	{
		// Accepts a null rep or a rep without a model, so callers may pass a lookup's result
		// unchecked.
		if (aRep && aRep->myModel)
			aRep->myModel->myColor = aColor;
	}

	// Each byte of aFrom moved towards aTo by aFactor (0 to 1).
	u32 locLerpColor(u32 aFrom, u32 aTo, f32 aFactor)
	{
		u32 color = 0;
		for (u32 shift = 0; shift < 32; shift += 8)
		{
			const f32 from = f32((aFrom >> shift) & 0xFFu);
			const f32 to = f32((aTo >> shift) & 0xFFu);
			// Adding 0.5 rounds to the nearest step: from 0x00 to 0xFF at factor 0.5 gives 127.5,
			// then 128 (0x80). The factor must stay within 0 to 1, since a negative float has no
			// defined conversion to u32.
			color |= (u32(from + (to - from) * aFactor + 0.5f) & 0xFFu) << shift;
		}
		return color;
	}

	// The label's fade: up to 1 over the fade time after its fade-in start,
	// back to 0 over the same after its fade-out start.
	f32 locLabelFade(const TVNP_SupportMarkerContainer::Record& aRecord, f32 aNow)
	{
		constexpr f32 fade = TVNP_SupportMarkerContainer::ourLabelFade;
		// A negative start means that this fade is not running, and the fade-in is asked first.
		// Halfway through the fade time it gives 0.5; with neither running the label has its plain
		// look.
		if (aRecord.myFadeInStart >= 0.0f)
			return std::clamp((aNow - aRecord.myFadeInStart) / fade, 0.0f, 1.0f);
		if (aRecord.myFadeOutStart >= 0.0f)
			return std::clamp(1.0f - (aNow - aRecord.myFadeOutStart) / fade, 0.0f, 1.0f);
		return 0.0f;
	}

	void locPrint(const TVNP_SupportMarkerContainer::TextFrame& aFrame, const f32 (&aRect)[4], const std::u16string& aText, u32 aColor)
	{
		// A print function supplied by the frame takes the place of the drawer. The drawer can be
		// used unchecked because DrawTexts returns early without one.
		if (aFrame.myPrintText)
			aFrame.myPrintText(aRect, aText, aColor);
		else
			aFrame.myDrawer->PrintText(0, aRect, aText.c_str(), aRect, aColor, 1.0f, false, false);
	}

	void locScale(PL3D_Rep* aRep, f32 aScale)
	{
		// A scale of 0 or less leaves the model at its own size.
		if (aRep && aScale > 0.0f)
		{
			const f32 scale[3] = {aScale, aScale, aScale};
			(void)aRep->SetScale(scale);
		}
	}
}

TVNP_SupportMarkerContainer::TVNP_SupportMarkerContainer(const Links& someLinks, const Ice* aDataRoot)
	: myLinks(someLinks)
{
	myMarkers.reserve(16);
	// Done before the early return below, so the distance is read even when the placement data is
	// missing.
	PrivLoadAlliedDistance();
	const Ice* placement = Ice::GetMember(aDataRoot, "myPlayState.myPlayer.myTangibleUI.mySupportThingPlacement", Ice::FAIL_SILENT);
	// Without this node the three preview values keep their initial ones.
	if (!placement)
		return;
	myPreviewLerpFactor = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPreviewLerpFactor", placement);
	mySlowDistance = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPreviewDeadZoneSlowDistance", placement);
	myStopDistance = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPreviewDeadZoneStopDistance", placement);
	// Keeps the slow zone from being narrower than the stop zone. PreviewMarker divides by the
	// difference of the two; when they are equal its stop test catches the distance first, so it
	// never divides by zero.
	if (mySlowDistance < myStopDistance)
		mySlowDistance = myStopDistance;
}

void TVNP_SupportMarkerContainer::PrivLoadAlliedDistance()
{
	const TVNO_SupportManager* support = TVNO_SupportManager::GetInstance();
	const Ice* database = support ? support->GetDatabase() : nullptr;
	// Without a manager or database the distance is 0, and the near highlight then needs the
	// camera exactly above or below the anchor.
	const f32 distance = database ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myShowAlliedSupportWeaponDistance", database) : 0.0f;
	myAlliedDistanceSquared = distance * distance;
}

// A fade time of 0 is passed for all models, and the effect container in myLinks must still exist
// for these calls.
TVNP_SupportMarkerContainer::~TVNP_SupportMarkerContainer()
{
	for (Record& record : myMarkers)
		PrivEnd(record, 0.0f);
	PrivEnd(myPreview, 0.0f);
}

void TVNP_SupportMarkerContainer::PrivEndModel(PLP_GenericModel*& aModel, f32 aSeconds)
{
	if (aModel && myLinks.myModels)
		myLinks.myModels->EndGenericModel(aModel, aSeconds);
	// Cleared even without a container, so a second ending of the same pointer does nothing.
	aModel = nullptr;
}

// Harmless on a record that has already ended, which lets Update call it on an idle preview each
// frame. The other fields, such as the thing and the position, are left alone.
void TVNP_SupportMarkerContainer::PrivEnd(Record& aRecord, f32 aSeconds)
{
	for (PLP_GenericModel*& marker : aRecord.myAirMarkers)
		PrivEndModel(marker, aSeconds);
	aRecord.myAirMarkers.clear();
	PrivEndModel(aRecord.myModel, aSeconds);
}

void TVNP_SupportMarkerContainer::PrivSetVisible(PLP_GenericModel* aModel, bool aVisibleFlag)
{
	PL3D_Rep* rep = aModel && myLinks.myModels ? myLinks.myModels->GetGenericModelRep(aModel) : nullptr;
	if (!rep)
		return;
	rep->SetVisible(aVisibleFlag);
	if (!aVisibleFlag)
		return;
	// A label's fade-out of the model stops (not an ending's).
	if (rep->myFadeSpeed < 0.0f && !rep->myDeleteWhenFadedFlag)
		rep->myFadeSpeed = 0.0f;
	// A fade that was stopped midway may have left the model partly transparent, so full alpha is
	// restored.
	rep->SetAlpha(255);
}

// Meant to be called for each frame of aiming. With the ground flag the marker keeps its place and
// turns towards aTarget; without it the marker sits on aTarget and its heading follows the
// movement. False means the model could not be made, and the direction given back is then +z.
bool TVNP_SupportMarkerContainer::PreviewMarker(const PLCO_SupportThing& aThing, bool aGroundFlag, bool aMoveFlag,
	const QC_Vector3f& aPosition, const QC_Vector3f& aTarget, f32 aFrameTime, QC_Vector3f& anOutDirection)
{
	// 1. A change of the ground flag or of the aid makes the preview again;
	// its heading stays.
	if (aGroundFlag != myPreviewGroundFlag)
	{
		// Only the ground model depends on the flag. The air markers stay and are used again
		// further down.
		PrivEndModel(myPreview.myModel, ourPreviewFade);
		myPreviewGroundFlag = aGroundFlag;
	}
	if (myPreview.myThing && myPreview.myThing != &aThing)
		PrivEnd(myPreview, ourPreviewFade);
	// 2. The preview model.
	PLP_UnitEffects* models = myLinks.myModels;
	if (!myPreview.myModel)
	{
		const char* file = aGroundFlag ? aThing.GetGroundMarker() : aThing.GetGroundPreviewMarker();
		myPreview.myModel =
			models && file && file[0] ? models->CreateGenericModel(file, aTarget, 0.0f, myPreviewDirection, locMarkerModelId) : nullptr;
		PL3D_Rep* rep = myPreview.myModel ? models->GetGenericModelRep(myPreview.myModel) : nullptr;
		if (!rep)
		{
			QC_ERROR("ARTTEAM: Could not create TA preview marker - '%s'!", file ? file : "<null>");
			// A model without a rep is treated as none, so the next call tries the creation again.
			myPreview.myModel = nullptr;
			anOutDirection = QC_Vector3f(0.0f, 0.0f, 1.0f);
			return false;
		}
		locColor(rep, aThing.GetGroundMarkerColor());
		locScale(rep, aThing.GetGroundMarkerScale());
		// A new preview starts at the target; a move in the same call then overrides that.
		myPreview.myPosition = aTarget;
	}
	myPreview.myThing = &aThing;
	// 3. The move.
	if (aMoveFlag)
		myPreview.myPosition = aPosition;
	// 4. The turn towards the aim.
	const f32 heading = std::atan2(myPreviewDirection.x, myPreviewDirection.z);
	QC_Vector3f aim;
	// Without the ground flag the aim is a point 20 units ahead of the previous place, seen from
	// the new target. Facing +z, a step of 1 towards +x gives the aim (-1, 20), so the marker
	// turns slightly back towards that point.
	if (aGroundFlag)
		aim = aTarget - myPreview.myPosition;
	else
		aim = (myPreview.myPosition + myPreviewDirection * 20.0f) - aTarget;
	f32 speed = myPreviewLerpFactor;
	// Close to the marker, small cursor moves would swing the heading widely, so turning slows
	// down and then stops. With stop 2 and slow 6, a distance of 4 turns at half the factor and 2
	// or less not at all.
	if (aGroundFlag)
	{
		const f32 distance = std::sqrt(aim.x * aim.x + aim.z * aim.z);
		if (distance <= myStopDistance)
			speed = 0.0f;
		else if (distance <= mySlowDistance)
			speed = (distance - myStopDistance) / (mySlowDistance - myStopDistance) * myPreviewLerpFactor;
	}
	// Heading 0 is +z and grows towards +x, matching the sine and cosine that turn it back into a
	// direction below.
	const f32 wanted = std::atan2(aim.x, aim.z);
	// Wrapping picks the shorter way round: from heading 3.0 to -3.0 the raw difference of -6.0
	// becomes about 0.28. With a frame time of 0.05 and speed 2 the step is 0.1, so the heading
	// moves to 3.1. Clamping to the step keeps it from overshooting.
	const f32 difference = locWrapSigned(wanted - heading);
	const f32 step = aFrameTime * speed;
	f32 next = heading + (difference > step ? step : difference < -step ? -step : difference);
	next = std::fmod(next, locTwoPi);
	if (next < 0.0f)
		next += locTwoPi;
	// 5. The new direction, and the target's place without the ground flag.
	myPreviewDirection = QC_Vector3f(std::sin(next), 0.0f, std::cos(next));
	if (!aGroundFlag)
		myPreview.myPosition = aTarget;
	// The label's anchor lies half the target area's length ahead of the marker, so it must follow
	// the final position and direction.
	myPreview.myAnchor = myPreview.myPosition + myPreviewDirection * (aThing.GetTargetAreaLength() * 0.5f);
	if (PL3D_Rep* rep = models->GetGenericModelRep(myPreview.myModel))
	{
		const f32 position[3] = {myPreview.myPosition.x, myPreview.myPosition.y, myPreview.myPosition.z};
		const f32 direction[3] = {myPreviewDirection.x, 0.0f, myPreviewDirection.z};
		rep->SetPosition(position);
		rep->SetDirection(direction);
	}
	anOutDirection = myPreviewDirection;
	// Keeps the preview through the next Update, which clears the flag again.
	myPreviewingFlag = true;
	// Runs after the position is final, because targets are searched around it.
	PrivUpdateAirMarkers(myPreview);
	// A preview made while the markers are hidden must not appear, so the current visibility is
	// applied each time.
	PrivSetVisible(myPreview.myModel, myShownFlag);
	return true;
}

// Matches models to targets by order: the first target uses the first model, missing models are
// created and surplus ones faded. A model may therefore pass from one target to another between
// calls; place and colour are set anew each time to allow for that.
void TVNP_SupportMarkerContainer::PrivUpdateAirMarkers(Record& aRecord)
{
	const PLCO_SupportThing* thing = aRecord.myThing;
	PLP_UnitEffects* models = myLinks.myModels;
	const char* file = thing ? thing->GetAirTargetMarker() : nullptr;
	std::vector<QC_Vector3f> targets;
	// With no marker file or no target query the list stays empty, and the last loop then ends all
	// markers the record still has.
	if (file && file[0] && myLinks.myAirTargets)
		myLinks.myAirTargets(aRecord.myPosition, thing->GetWarningRadius(), targets);
	size_t used = 0;
	for (const QC_Vector3f& target : targets)
	{
		if (used == aRecord.myAirMarkers.size())
		{
			PLP_GenericModel* marker = models ? models->CreateGenericModel(file, target, 0.0f, QC_Vector3f(0.0f, 0.0f, 1.0f), locMarkerModelId) : nullptr;
			if (!marker || !models->GetGenericModelRep(marker))
			{
				QC_ERROR("ARTTEAM: Could not create TA preview marker - '%s'!", file);
				break;
			}
			locScale(models->GetGenericModelRep(marker), thing->GetAirTargetMarkerScale());
			aRecord.myAirMarkers.push_back(marker);
		}
		PL3D_Rep* rep = models->GetGenericModelRep(aRecord.myAirMarkers[used]);
		if (rep)
		{
			const f32 position[3] = {target.x, target.y, target.z};
			rep->SetPosition(position);
			const f32 dx = target.x - aRecord.myPosition.x;
			const f32 dz = target.z - aRecord.myPosition.z;
			const f32 deviation = f32(thing->GetDeviationRadius());
			// Measured on the ground and strictly inside: with a deviation of 50, a target offset
			// by 30 and 40 gives 2500 against 2500 and gets the warning colour.
			locColor(rep, dx * dx + dz * dz < deviation * deviation ? thing->GetLethalColor() : thing->GetWarningColor());
		}
		++used;
	}
	// After five targets shrink to three, used is 3 and the last two models fade out.
	while (aRecord.myAirMarkers.size() > used)
	{
		PrivEndModel(aRecord.myAirMarkers.back(), ourAirMarkerFade);
		aRecord.myAirMarkers.pop_back();
	}
}

bool TVNP_SupportMarkerContainer::AddNewMarker(const PLCO_SupportThing& aThing, u32 aPlayer, const QC_Vector3f& aPosition,
	const QC_Vector3f& aDirection, f32 aTimeToLive, f32 aCounter)
{
	const char* file = aThing.GetGroundMarker();
	// A thing without a ground marker is no failure, yet it adds no record; ReplaceCurrentMarker
	// therefore looks at the list's size and not at this answer.
	if (!file || !file[0])
		return true;
	const f32 length = aDirection.Length();
	// A zero direction cannot be normalised, so +z stands in for it.
	const QC_Vector3f direction = length > 0.0f ? aDirection * (1.0f / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
	// With an area length of 40, a marker placed at the origin and aimed at +x has its model at x
	// = 40 facing -x, and its label anchor at x = 20.
	const QC_Vector3f place = aPosition + direction * aThing.GetTargetAreaLength();
	PLP_UnitEffects* models = myLinks.myModels;
	// The model also ends by its own time, should the markers stop being
	// updated (a view without frames).
	const f32 lifetime = aTimeToLive > locShortestLife ? aTimeToLive : locShortestLife;
	PLP_GenericModel* model = models ? models->CreateGenericModel(file, place, lifetime, -direction, locMarkerModelId) : nullptr;
	PL3D_Rep* rep = model ? models->GetGenericModelRep(model) : nullptr;
	if (!rep)
	{
		QC_ERROR("Could not initialize create generic model!");
		return false;
	}
	locScale(rep, aThing.GetGroundMarkerScale());
	locColor(rep, myLinks.myPlayerColor ? myLinks.myPlayerColor(aPlayer) : 0xFFFFFFFFu);
	const bool ownFlag = myLinks.myLocalPlayer && myLinks.myLocalPlayer() == aPlayer;
	// Another player's model starts hidden even while markers are shown; PrivDrawLabel reveals it
	// when its label is highlighted.
	if (!ownFlag || !myShownFlag)
		rep->SetVisible(false);
	Record record;
	record.myModel = model;
	// Uses the time as given, without the lower limit above: with 0 or less, the next Update
	// removes the record.
	record.myExpiry = locMarkerNow() + aTimeToLive;
	record.myPlayer = aPlayer;
	// Only the address is kept, so the thing must outlive the record.
	record.myThing = &aThing;
	// Zero or more is printed as a fixed number; a negative counter makes the label count down to
	// the expiry.
	record.myCounter = aCounter;
	record.myPosition = aPosition;
	// The model stands a whole target area along the aim, facing back.
	record.myAnchor = aPosition + direction * (aThing.GetTargetAreaLength() * 0.5f);
	myMarkers.push_back(record);
	return true;
}

void TVNP_SupportMarkerContainer::ReplaceCurrentMarker(const PLCO_SupportThing& aThing, u32 aPlayer, const QC_Vector3f& aPosition,
	const QC_Vector3f& aDirection)
{
	RemoveCurrentMarker();
	// Taken after the removal, which may have shortened the list; the new marker, if any, gets
	// exactly this index.
	const size_t before = myMarkers.size();
	// Passed both as lifetime and as counter, so the current marker's label keeps showing its full
	// time while it still expires.
	const f32 time = aThing.GetMarkerTimeToLive();
	(void)AddNewMarker(aThing, aPlayer, aPosition, aDirection, time, time);
	myCurrent = myMarkers.size() > before ? s32(before) : -1;
}

void TVNP_SupportMarkerContainer::RemoveCurrentMarker()
{
	if (myCurrent >= 0 && myCurrent < Count())
	{
		// The models must be ended before the record is overwritten, or their pointers would be
		// lost.
		PrivEnd(myMarkers[size_t(myCurrent)], ourMarkerFade);
		// The last record fills the gap, so the order in the list carries no meaning. If the
		// current one is the last, it is assigned to itself and then dropped.
		myMarkers[size_t(myCurrent)] = myMarkers.back();
		myMarkers.pop_back();
	}
	myCurrent = -1;
}

void TVNP_SupportMarkerContainer::Show()
{
	// Kept as well as applied, because markers and previews created later, and DrawTexts, go by
	// it.
	myShownFlag = true;
	for (Record& record : myMarkers)
		PrivSetVisible(record.myModel, true);
	PrivSetVisible(myPreview.myModel, true);
}

void TVNP_SupportMarkerContainer::Hide()
{
	myShownFlag = false;
	for (Record& record : myMarkers)
		PrivSetVisible(record.myModel, false);
	PrivSetVisible(myPreview.myModel, false);
}

void TVNP_SupportMarkerContainer::Update()
{
	if (!myPreviewingFlag)
	{
		// The preview was not renewed since the last Update, so aiming has stopped.
		PrivEnd(myPreview, ourMarkerFade);
		myPreview.myThing = nullptr;
	}
	const f32 now = locMarkerNow();
	// The index advances only past a record that stays. After a removal the same index holds the
	// former last record, which still needs its check.
	for (size_t i = 0; i < myMarkers.size();)
	{
		Record& record = myMarkers[i];
		PrivUpdateAirMarkers(record);
		if (record.myExpiry > now)
		{
			++i;
			continue;
		}
		PrivEnd(record, ourMarkerFade);
		// The last record takes the freed place (and stays current).
		if (myCurrent == s32(i))
			myCurrent = -1;
		else if (myCurrent == s32(myMarkers.size() - 1))
			myCurrent = s32(i);
		// With five markers, the current one at index 4 and index 1 expiring, the fifth record
		// moves to index 1 and myCurrent has just been set to match.
		record = myMarkers.back();
		myMarkers.pop_back();
	}
	myPreviewingFlag = false;
}

void TVNP_SupportMarkerContainer::DrawTexts(const TextFrame& aFrame)
{
	// Leaving early also skips the highlight handling, so fades neither start nor end while the
	// markers are hidden.
	if (!myShownFlag || !aFrame.myDrawer || !aFrame.myProject)
		return;
	// 1. The preview: the local player's, highlighted, its whole marker time
	// to come; icon and counter only.
	if (myPreview.myModel && myPreview.myThing)
	{
		myPreview.myPlayer = myLinks.myLocalPlayer ? myLinks.myLocalPlayer() : 0u;
		// A start this early in game time lies long past in normal play, so the fade has reached
		// its full highlight.
		myPreview.myFadeInStart = 1.0f;
		myPreview.myFadeOutStart = -1.0f;
		myPreview.myCounter = -1.0f;
		// The expiry is moved along each frame so that the count stands still. The extra 0.1
		// guards the later truncation: a time of 30 yields about 30.1 and prints 30, where
		// rounding might otherwise give 29.
		myPreview.myExpiry = locMarkerNow() + myPreview.myThing->GetMarkerTimeToLive() + 0.1f;
		PrivDrawLabel(aFrame, myPreview, true);
	}
	// 2. The markers, unless the strategic map leaves the aids out.
	if (aFrame.myStrategicMapFlag && !aFrame.myShowAidsFlag)
		return;
	for (Record& record : myMarkers)
		PrivDrawLabel(aFrame, record, false);
}

// Draws icon, counter and name for one record and updates its highlight. The returns before the
// highlight step leave the fade state as it was, so a marker that is off screen or too far away
// keeps it.
void TVNP_SupportMarkerContainer::PrivDrawLabel(const TextFrame& aFrame, Record& aRecord, bool aPreviewFlag)
{
	const PLCO_SupportThing* thing = aRecord.myThing;
	QG_GuiDrawer& drawer = *aFrame.myDrawer;
	const char* prefabName = thing ? thing->GetAirMarker() : nullptr;
	if (!prefabName || !prefabName[0])
		return;
	// The anchor over the model, on the screen; far ones only on the
	// strategic map.
	const QC_Vector3f anchor = aRecord.myAnchor + QC_Vector3f(0.0f, thing->GetAirMarkerHeightOffset(), 0.0f);
	f32 screen[2] = {};
	if (!aFrame.myProject(anchor, screen))
		return;
	if (!aFrame.myStrategicMapFlag && (anchor - aFrame.myCamera).Length() > thing->GetVisibleDistance())
		return;
	// The drawer answers an unknown name with its first prefab (and a log
	// line): a name found unknown is not asked for again.
	const u32 prefabHash = QC_HashString(prefabName);
	if (std::find(myUnknownPrefabs.begin(), myUnknownPrefabs.end(), prefabHash) != myUnknownPrefabs.end())
		return;
	const s32 prefab = drawer.GetPrefabIndex(prefabName);
	const QG_Prefab* look = drawer.GetPrefab(prefab);
	// Comparing the name's hash tells the wanted prefab from the first one given as a substitute.
	if (!look || look->myNameHash != prefabHash)
	{
		myUnknownPrefabs.push_back(prefabHash);
		return;
	}
	// At least 1, so the divisions below cannot be by zero.
	const f32 screenWidth = f32(std::max(1, drawer.GetScreenWidth()));
	const f32 screenHeight = f32(std::max(1, drawer.GetScreenHeight()));
	// Sizes are fractions of the screen: 64 pixels on a width of 1280 give 0.05 before the size
	// factor.
	const f32 width = look->myPixelWidth / screenWidth * thing->GetAirMarkerSize();
	const f32 height = look->myPixelHeight / screenHeight * thing->GetAirMarkerSize();
	// A corner followed by width and height, centred on the projected anchor; the pointer test
	// below relies on this layout.
	const f32 rect[4] = {screen[0] - width * 0.5f, screen[1] - height * 0.5f, width, height};
	const f32 now = locMarkerNow();
	// The highlight: the pointer on the icon, or the allied aids shown near
	// the camera.
	if (!aPreviewFlag)
	{
		const f32 dx = aFrame.myCamera.x - aRecord.myAnchor.x;
		const f32 dz = aFrame.myCamera.z - aRecord.myAnchor.z;
		const bool nearFlag = aFrame.myShowAlliedFlag && dx * dx + dz * dz <= myAlliedDistanceSquared;
		const bool pointedFlag = aFrame.myPointer[0] >= rect[0] && aFrame.myPointer[0] <= rect[0] + rect[2] &&
			aFrame.myPointer[1] >= rect[1] && aFrame.myPointer[1] <= rect[1] + rect[3];
		// When the local player is not known, each marker counts as another player's.
		const bool otherFlag = !myLinks.myLocalPlayer || myLinks.myLocalPlayer() != aRecord.myPlayer;
		if (nearFlag || pointedFlag)
		{
			// Stamped only when the highlight begins; setting it each frame would hold the fade at
			// 0.
			if (aRecord.myFadeInStart < 0.0f)
				aRecord.myFadeInStart = now;
			aRecord.myFadeOutStart = -1.0f;
			if (otherFlag)
				PrivSetVisible(aRecord.myModel, true);
		}
		else if (aRecord.myFadeInStart >= 0.0f)
		{
			// The negative start keeps this branch from running again, so the fade-out is started
			// once per highlight.
			aRecord.myFadeInStart = -1.0f;
			aRecord.myFadeOutStart = now;
			// Only other players' models fade along with their labels. The record keeps its
			// pointer, so a new highlight can bring the model back through PrivSetVisible.
			PL3D_Rep* rep = otherFlag && aRecord.myModel && myLinks.myModels ? myLinks.myModels->GetGenericModelRep(aRecord.myModel) : nullptr;
			if (rep)
				(void)rep->FadeOut(false, ourMarkerFade);
		}
	}
	const f32 fade = locLabelFade(aRecord, now);
	drawer.DrawPrefab(rect, prefab, locLerpColor(thing->GetAirMarkerDiscreteColor(), thing->GetAirMarkerHighlightColor(), fade));
	// The counter: its fixed seconds, else those to the expiry.
	const f32 seconds = aRecord.myCounter >= 0.0f ? aRecord.myCounter : aRecord.myExpiry - now;
	char counter[16];
	// Fractions are cut off, negative times print 0, and only the seconds within the minute are
	// shown: 75 prints 15.
	std::snprintf(counter, sizeof(counter), "%d", std::max(0, s32(seconds)) % 60);
	const std::u16string counterText(counter, counter + std::strlen(counter));
	const f32 discrete = thing->GetVisualCounterDiscreteAlpha();
	// The highlight raises the alpha from its plain value to 1: a plain value of 0.2 at fade 0.5
	// gives 0.6, stored as 153 in the top byte. The lower three bytes keep the colour.
	const f32 alpha = std::clamp(discrete + (1.0f - discrete) * fade, 0.0f, 1.0f);
	const u32 color = (thing->GetVisualCounterColor() & 0x00FFFFFFu) | (u32(alpha * 255.0f + 0.5f) << 24);
	const f32 lineHeight = drawer.GetFontLineHeight(0);
	const f32 counterWidth = drawer.GetTextWidth(0, counterText.c_str(), s32(counterText.size()));
	const f32 counterRect[4] = {screen[0] - counterWidth * 0.5f, screen[1] - lineHeight * 0.5f, counterWidth, lineHeight};
	locPrint(aFrame, counterRect, counterText, color);
	// The name: who placed what, while highlighted or with the map's aid
	// texts on, typed out after the highlight began.
	if (aPreviewFlag || (aRecord.myFadeInStart < 0.0f && !(aFrame.myStrategicMapFlag && aFrame.myShowAidInfoFlag)))
		return;
	const char16_t* player = myLinks.myPlayerName ? myLinks.myPlayerName(aRecord.myPlayer) : nullptr;
	const char16_t* aid = thing->GetGuiName();
	// Either text may be null and is then left empty, but the separator stays.
	std::u16string name = std::u16string(player ? player : u"") + u" - " + (aid ? aid : u"");
	// The lower limit of 0 precedes the cast because a negative float does not convert to an
	// unsigned size, and the minimum keeps resize from padding the name. A name shown only through
	// the map's aid texts has no highlight start and appears whole.
	if (aRecord.myFadeInStart >= 0.0f)
		name.resize(std::min(name.size(), size_t(std::max(0.0f, (now - aRecord.myFadeInStart) * ourNameCharactersPerSecond))));
	// In the highlight's first frame no character is due yet, so there is nothing to print.
	if (name.empty())
		return;
	const f32 nameWidth = drawer.GetTextWidth(0, name.c_str(), s32(name.size()));
	// Centred like the counter, but starting at the icon's far vertical edge so that it does not
	// cover the icon.
	const f32 nameRect[4] = {screen[0] - nameWidth * 0.5f, rect[1] + rect[3], nameWidth, lineHeight};
	locPrint(aFrame, nameRect, name, color);
}
