/*
 * Presents one perimeter point through two ring models and a set of marker records. An owner
 * change selects the flag animation, and RefreshMarker picks the current marker from the owner,
 * the mode and the command point's state. Colour takes its own path: a target is set, StepColor
 * moves the current colour towards it and Apply packs the result for the models. The command point
 * is held by reference and called back on owner changes, so it must outlive this object.
 */
#include "TVNP_PerimeterPoint.h"

#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "TVNO_GameMode.h"
#include "TVNP_CNMH_Container.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_ModeContext.h"
#include "TVNP_VisualConfig.h"

#include <algorithm>
#include <cstdio>

namespace
{
	const char* const locMarkerNames[TVNP_PerimeterPoint::NUM_MARKERS] = {
		"pp_%d_neutral", "pp_%d_ours", "pp_%d_enemy", "pp_%d_contested", "pp_%d_assaultenemynext"};

	// Rounded: a colour that moves towards its target by a factor each frame
	// stops a fraction below it in float, and truncating would leave it one
	// step short for good.
	u32 locByte(f32 aValue)
	{
		// Clamping comes before the half is added, so 255 becomes 255.5 and is cut to 255; the
		// result cannot spill into the neighbouring byte. 254.7 also gives 255.
		return u32(std::clamp(aValue, 0.0f, 255.0f) + 0.5f);
	}

	// The array is ordered R, G, B, A but alpha goes into the top byte: 146, 243, 252, 128 packs
	// to 0x8092F3FC.
	u32 locPack(const f32 (&aColor)[4])
	{
		return (locByte(aColor[3]) << 24) | (locByte(aColor[0]) << 16) | (locByte(aColor[1]) << 8) | locByte(aColor[2]);
	}

	const char* locFlagState(const TVNP_ModeContext& aContext, s32 aTeam, bool aBigFlag)
	{
		const PLCO_TeamDefinitions::Team* team = aContext.myTeams ? aContext.myTeams->GetTeam(aTeam) : nullptr;
		// Null tells ApplyOwnerFlag to leave the animation as it is, for instance for an owner of
		// 0 if the definitions hold no such team.
		if (!team)
			return nullptr;
		return aBigFlag ? team->myZoneBigFlagAnimationState : team->myZoneSmallFlagAnimationState;
	}
}

TVNP_PerimeterPoint::TVNP_PerimeterPoint(const TVNP_ModeContext& aContext, const QC_Vector3f& aPosition, f32 aRadius,
	s32 anId, const char* aModelType, const char* aMapModelType, s32 anOwner, TVNP_CommandPoint& aCommandPoint)
	: myContext(aContext)
	, myId(anId)
	, myCommandPoint(aCommandPoint)
	, myPosition(aPosition)
	, myRadius(aRadius)
	, myRadiusSquared(aRadius * aRadius)
{
	const TVNP_VisualConfig* colors = aContext.myVisualConfig;
	// The order must match MarkerKind and locMarkerNames, as one index serves all three. The
	// contested and assault-next markers share the neutral colour, and without a visual config
	// every colour is 0.
	const u32 markerColors[NUM_MARKERS] = {
		colors ? colors->myNeutralCommandPointColor : 0u,
		colors ? colors->myFriendlyCommandPointColor : 0u,
		colors ? colors->myEnemyCommandPointColor : 0u,
		colors ? colors->myNeutralCommandPointColor : 0u,
		colors ? colors->myNeutralCommandPointColor : 0u,
	};
	for (s32 i = 0; i < NUM_MARKERS; ++i)
	{
		char name[64];
		// Id 3 gives "pp_3_neutral", "pp_3_ours" and so on.
		std::snprintf(name, sizeof(name), locMarkerNames[i], anId);
		myMarkers[i].myName = name;
		myMarkers[i].myColor = markerColors[i];
		myMarkers[i].mySecondPosition = aCommandPoint.GetPosition();
		myMarkers[i].mySecondPositionFlag = true;
	}
	myCurrentMarker = &myMarkers[MARKER_NEUTRAL];
	const char* mapType = aMapModelType && aMapModelType[0] ? aMapModelType : aModelType;
	myModel = PrivCreateModel(aModelType, false);
	myMapModel = PrivCreateModel(mapType, true);
	// Needs the models made just above, since it sets their animation state. SetOwner would also
	// show a marker and call back into the command point.
	ApplyOwnerFlag(anOwner);
	myOwner = anOwner;
	QC_LOG("Adding PP %i", anId);
}

TVNP_PerimeterPoint::~TVNP_PerimeterPoint()
{
	delete myModel;
	delete myMapModel;
}

PL3D_Rep* TVNP_PerimeterPoint::PrivCreateModel(const char* aType, bool aStrategicMapFlag)
{
	// With no type or no hook the model stays null, which is why the other methods test both
	// pointers before use.
	if (!aType || !aType[0] || !myContext.myCreateProp)
		return nullptr;
	PL3D_Rep* rep = myContext.myCreateProp(aType, myPosition);
	if (!rep)
		return nullptr;
	if (aStrategicMapFlag)
		rep->myFlags |= PL3D_Rep::FLAG_MEGAMAP;
	else
		rep->myFlags &= ~u32(PL3D_Rep::FLAG_MEGAMAP);
	// The radius scales the ring along x and z only. A radius of 0 keeps the scale the prop was
	// made with, so the model does not collapse.
	if (myRadius > 0.0f)
	{
		const f32 scale[3] = {myRadius, 1.0f, myRadius};
		(void)rep->SetScale(scale);
	}
	// The ring must not be culled by a bounding radius smaller than itself.
	if (rep->myModel && rep->myModel->myBoundingRadius < myRadius)
		rep->myModel->myBoundingRadius = myRadius;
	// Hidden until Apply decides which of the two models belongs to the current view.
	rep->SetVisible(false);
	return rep;
}

void TVNP_PerimeterPoint::SetDirection(const QC_Vector3f& aDirection)
{
	const f32 direction[3] = {aDirection.x, aDirection.y, aDirection.z};
	if (myModel)
		myModel->SetDirection(direction);
	if (myMapModel)
		myMapModel->SetDirection(direction);
}

void TVNP_PerimeterPoint::SetOwner(s32 aTeam)
{
	ShowCurrentMarker(false);
	ApplyOwnerFlag(aTeam);
	// Set before the command point refreshes its perimeter points, so that GetOwner already gives
	// the new team there.
	myOwner = aTeam;
	ShowCurrentMarker(true);
	myCommandPoint.UpdatePerimeterPoints();
	ApplyOwnerFlag(aTeam);
}

void TVNP_PerimeterPoint::ApplyOwnerFlag(s32 aTeam)
{
	const f32 now = QI_Time::ourCurrentTime;
	const char* state = locFlagState(myContext, aTeam, myBigFlagsFlag);
	// The same flag chose the state name, so a big-flag state goes to the world model and a
	// small-flag state to the map model.
	PL3D_Rep* target = myBigFlagsFlag ? myModel : myMapModel;
	if (target && state)
		PL3D_SetAnimationState(*target, state, now);
	// Both models go back to white even when no animation state was found; the tint returns with
	// the next Apply that reaches them.
	for (PL3D_Rep* rep : {myModel, myMapModel})
	{
		if (rep && rep->myModel)
			rep->myModel->myColor = 0xFFFFFFFFu;
	}
}

void TVNP_PerimeterPoint::RefreshMarker()
{
	// The old marker must be hidden before the pointer moves to another record, or both would stay
	// marked as shown. If the command point is inactive, none is shown at the end.
	ShowCurrentMarker(false);
	const TVNP_GameMode* mode = myContext.myGameMode;
	const bool assaultFlag = mode && mode->GetKind() == TVNO_GameMode::MODE_ASSAULT;
	if (myOwner != 0)
	{
		// In assault mode, an active point that can be captured gets this marker whichever team
		// owns it.
		if (assaultFlag && myCommandPoint.IsActive() && myCommandPoint.IsCapturable())
			myCurrentMarker = &myMarkers[MARKER_ASSAULT_NEXT];
		else
			myCurrentMarker = &myMarkers[myOwner == 1 ? MARKER_FRIENDLY : MARKER_ENEMY];
	}
	else
	{
		const bool contestedFlag = myCommandPoint.GetOwner() == 0 && myCommandPoint.IsContested();
		myCurrentMarker = &myMarkers[contestedFlag ? MARKER_CONTESTED : MARKER_NEUTRAL];
	}
	if (myCommandPoint.IsActive())
		ShowCurrentMarker(true);
}

void TVNP_PerimeterPoint::SetHighlighted(bool aFlag)
{
	// Without this test the fortification zones would be told again on calls that change nothing.
	if (aFlag == myHighlightedFlag)
		return;
	myHighlightedFlag = aFlag;
	// The fortification zones of the point follow its selection.
	if (TVNP_CNMH_Container* zones = TVNP_CNMH_Container::GetCurrent())
		zones->SetPerimeterPointSelected(this, aFlag);
}

void TVNP_PerimeterPoint::UpdateTargetAlpha(bool aCommandPointHighlightedFlag)
{
	// Only the target alpha is set here, so the ring fades in or out through StepColor instead of
	// jumping.
	const bool hiddenFlag = !myContext.myShowWorldMarkersFlag || (!aCommandPointHighlightedFlag && !myHighlightedFlag);
	myTargetColor[3] = hiddenFlag ? 0.0f : 255.0f;
}

void TVNP_PerimeterPoint::StepColor(f32 aFactor)
{
	// A factor of 0.1 moves 146 towards 255 by 10.9, to 156.9. A factor of 1 reaches the target in
	// one step and 0 leaves the colour alone.
	for (s32 i = 0; i < 4; ++i)
		myColor[i] = std::clamp(myColor[i] + (myTargetColor[i] - myColor[i]) * aFactor, 0.0f, 255.0f);
}

void TVNP_PerimeterPoint::Apply()
{
	if (!myActiveFlag || myContext.myCameraSweepFlag || (myContext.myStrategicMapFlag && !myContext.myStrategicMapShowsPointsFlag))
		return;
	u32 packed = GetPackedColor();
	u32 alpha = packed >> 24;
	// Only the alpha given to SetAlpha is raised for the strategic map; the packed colour keeps
	// its own.
	if (myContext.myStrategicMapFlag)
		alpha = 255;
	for (PL3D_Rep* rep : {myModel, myMapModel})
	{
		if (!rep)
			continue;
		if (rep->myScale[0] > 0.0f && rep->myScale[2] > 0.0f)
		{
			// The x and z scales carry the radius and must be kept; only the height is replaced.
			const f32 scale[3] = {rep->myScale[0], 200.0f, rep->myScale[2]};
			(void)rep->SetScale(scale);
		}
		if (rep->myModel)
			rep->myModel->SetColor(packed, -1);
		// Alpha has a floor of 127, so a faded value of 40 is still passed on as 127.
		rep->SetAlpha(std::max(alpha, 127u));
	}
	// The model of the view shown this frame is drawn.
	PL3D_Rep* shown = myContext.myStrategicMapFlag ? myMapModel : myModel;
	PL3D_Rep* other = myContext.myStrategicMapFlag ? myModel : myMapModel;
	if (shown)
		shown->SetVisible(true);
	if (other && other != shown)
		other->SetVisible(false);
	// While only the renderer is paused, colour and visibility are up to date by now, but the fade
	// and growth values below stand still.
	if (myContext.myRendererPausedFlag && !myContext.myGamePausedFlag)
		return;
	myHighlightedFlag = true;
	myDrawnFlag = true;
	const f32 now = QI_Time::ourCurrentTime;
	// The clock starts with the first frame that gets this far, not with construction, so the
	// opening animation is not used up beforehand.
	if (!myStartedFlag)
	{
		myStartedFlag = true;
		myStartTime = now;
	}
	// After 0.1 s the fade is 0.5 and the growth 0.6; the fade is full at 0.2 s and the growth
	// reaches its limit of 2 at a third of a second.
	myRingFade = std::clamp((now - myStartTime) * 5.0f, 0.0f, 1.0f);
	myLineGrowth = std::clamp((now - myStartTime) * 6.0f, 0.0f, 2.0f);
}

void TVNP_PerimeterPoint::ShowCurrentMarker(bool aShowFlag)
{
	if (myCurrentMarker)
		myCurrentMarker->myShownFlag = aShowFlag;
}

void TVNP_PerimeterPoint::SetMarkerColor(u32 aColor)
{
	if (myCurrentMarker)
		myCurrentMarker->myColor = aColor;
}

void TVNP_PerimeterPoint::SetTargetColor(f32 aR, f32 aG, f32 aB)
{
	myTargetColor[0] = aR;
	myTargetColor[1] = aG;
	myTargetColor[2] = aB;
}

void TVNP_PerimeterPoint::SetTargetColor(u32 anArgb)
{
	// 0xFF60FF60 gives 96, 255, 96. The alpha byte is ignored, because UpdateTargetAlpha sets that
	// component.
	SetTargetColor(f32((anArgb >> 16) & 0xFF), f32((anArgb >> 8) & 0xFF), f32(anArgb & 0xFF));
}

u32 TVNP_PerimeterPoint::GetPackedColor() const
{
	return locPack(myColor);
}

u32 TVNP_PerimeterPoint::GetPackedTargetColor() const
{
	return locPack(myTargetColor);
}
