/*
 * Turns the state of capturable map positions into flag animations, marker colours, sounds, texts
 * and frontline segments. Setters such as SetOwner, SetCapturable and SetActive store the state
 * and give one-time feedback; Update reads that state each frame and picks the colouring by game
 * mode. The container creates points through Create, walks them in insertion order for updates and
 * searches, and deletes them in Clear. Points and container share one TVNP_ModeContext by
 * reference, whose optional members (teams, game mode, colours, callbacks) are checked before use.
 * Perimeter points are kept sorted along one map axis, and the frontline code depends on that
 * order.
 */
#include "TVNP_CommandPoint.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNP_GameMode.h"
#include "TVNP_ModeContext.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_VisualConfig.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locBlinkPeriod = 0.75f;
	constexpr f32 locFlashSeconds = 5.0f;
	// The pulse ramps once per second, so 4 seconds give four full ramps after capturability ends.
	constexpr f32 locPulseSeconds = 4.0f;
	constexpr f32 locColorRate = 6.0f;
	// Pushes the outer frontline targets past the map bounds: with bounds 0 to 1500 the line aims
	// at -200 and 1700.
	constexpr f32 locEdgeMargin = 200.0f;

	// Rows follow the sound set order and columns the SOUND_ values. SetOwner computes both
	// indices, so reordering either dimension plays the wrong sound without any error.
	const char* const locSoundMembers[TVNP_CommandPoint::NUM_SOUND_SETS][3] = {
		{"myTeam1LostSound", "myTeam1CaptureSound", "myTeam1EnemyCapturedSound"},
		{"myTeam2LostSound", "myTeam2CaptureSound", "myTeam2EnemyCapturedSound"},
		{"myAssaultRound2Team1LostSound", "myAssaultRound2Team1CaptureSound", "myAssaultRound2Team1EnemyCapturedSound"},
		{"myAssaultRound2Team2LostSound", "myAssaultRound2Team2CaptureSound", "myAssaultRound2Team2EnemyCapturedSound"},
	};

	// A missing member comes back as null, and constructing a std::string from null is undefined,
	// hence the explicit empty result.
	std::string locName(const Ice* aNode, const char* aMember)
	{
		const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		return value ? std::string(value) : std::string();
	}

	std::u16string locText(const Ice* aNode, const char* aMember)
	{
		const char16_t* value = Ice::GetMemberValueLocString(aNode, aMember, Ice::FAIL_SILENT);
		return value ? std::u16string(value) : std::u16string();
	}

	// Returns -1 when no game mode is set, so callers can compare kinds without a null check of
	// their own.
	s32 locKind(const TVNP_ModeContext& aContext)
	{
		return aContext.myGameMode ? aContext.myGameMode->GetKind() : -1;
	}
}

// Gives the team drawn in friendly colours. Without team definitions it falls back to ids 1 and 2;
// any index other than 0 selects the second team.
s32 TVNP_ModeContext::GetColorTeam() const
{
	if (!myTeams)
		return myColorTeamIndex == 0 ? 1 : 2;
	return myColorTeamIndex == 0 ? myTeams->GetTeam1Id() : myTeams->GetTeam2Id();
}

// Fills in the sounds, texts, names and capture order. Position, owner and the capturable flag are
// not read here, so the caller has to set them before calling Create.
void TVNP_CommandPoint::Data::Read(const Ice* aNode)
{
	for (s32 set = 0; set < NUM_SOUND_SETS; ++set)
	{
		for (s32 sound = 0; sound < 3; ++sound)
			mySounds[set][sound] = locName(aNode, locSoundMembers[set][sound]);
	}
	myWeCapturedText = locText(aNode, "myWeCapturedText");
	myEnemyCapturedText = locText(aNode, "myEnemyCapturedText");
	myWeLostText = locText(aNode, "myWeLostText");
	myUiName = locText(aNode, "myUiName");
	myType = locName(aNode, "myCommandPointType");
	myDeploymentAreaMask = locName(aNode, "myDeploymentAreaMask");
	myAssaultCaptureOrder = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAssaultCaptureOrder", aNode);
}

// Keeps a reference to the context, not a copy, so the context must outlive the point. The model
// and the capturable flag are left to Create, because a constructor cannot report that the model
// failed.
TVNP_CommandPoint::TVNP_CommandPoint(const TVNP_ModeContext& aContext, const Data& aData, s32 anId)
	: myContext(aContext)
	, myId(anId)
	, myPosition(aData.myPosition)
	, myWeCapturedText(aData.myWeCapturedText)
	, myEnemyCapturedText(aData.myEnemyCapturedText)
	, myWeLostText(aData.myWeLostText)
	, myUiName(aData.myUiName)
	, myOwner(aData.myOwner)
	, myDeploymentAreaMask(aData.myDeploymentAreaMask)
	, myAssaultCaptureOrder(aData.myAssaultCaptureOrder)
{
	for (s32 set = 0; set < NUM_SOUND_SETS; ++set)
	{
		for (s32 sound = 0; sound < 3; ++sound)
			mySounds[set][sound] = aData.mySounds[set][sound];
	}
	(void)myPerimeterPoints.Init(2, 1);
}

TVNP_CommandPoint* TVNP_CommandPoint::Create(const TVNP_ModeContext& aContext, const Data& aData, s32 anId)
{
	TVNP_CommandPoint* point = new TVNP_CommandPoint(aContext, aData, anId);
	QC_LOG("Adding CP %i", anId);
	if (!point->PrivCreateModel(aData.myType.c_str()))
	{
		// The destructor copes with this half-built point: its model is still null and it has no
		// perimeter points yet.
		delete point;
		return nullptr;
	}
	// Assigned directly instead of through SetCapturable, so creation does not stamp an end time
	// and a new point does not start out pulsing.
	point->myCapturableFlag = aData.myCapturableFlag;
	return point;
}

TVNP_CommandPoint::~TVNP_CommandPoint()
{
	delete myModel;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
		delete point;
}

// An empty type fails even when models are turned off. With models off a valid type succeeds and
// leaves myModel null, so other methods have to test the model before using it.
bool TVNP_CommandPoint::PrivCreateModel(const char* aType)
{
	if (!aType || !aType[0])
		return false;
	if (!myContext.myModelsFlag)
		return true;
	myModel = myContext.myCreateProp ? myContext.myCreateProp(aType, myPosition) : nullptr;
	if (!myModel)
		return false;
	ApplyOwnerFlag(myOwner);
	return true;
}

// Changes the animation state and leaves myOwner alone, which lets SetOwner call it while the old
// owner is still stored. A team without a definition, or without a state name for the current flag
// size, keeps the animation it had.
void TVNP_CommandPoint::ApplyOwnerFlag(s32 aTeam)
{
	const PLCO_TeamDefinitions::Team* team = myContext.myTeams ? myContext.myTeams->GetTeam(aTeam) : nullptr;
	const char* state = team ? (myBigFlagsFlag ? team->myZoneBigFlagAnimationState : team->myZoneSmallFlagAnimationState) : nullptr;
	if (myModel && state)
		PL3D_SetAnimationState(*myModel, state, QI_Time::ourCurrentTime);
}

void TVNP_CommandPoint::SetBigFlags(bool aFlag)
{
	// Returning early keeps an unchanged setting from applying the flag animation again with a new
	// start time.
	if (aFlag == myBigFlagsFlag)
		return;
	myBigFlagsFlag = aFlag;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
		point->myBigFlagsFlag = aFlag;
	ApplyOwnerFlag(myOwner);
}

// Accepts a null triple as silence, which is how SetOwner mutes the assault pause. Sets whose
// sound name is empty are skipped as well.
void TVNP_CommandPoint::PrivPlay(const std::string* aTriple, s32 aSound, bool aSoundFlag) const
{
	if (aSoundFlag && aTriple && !aTriple[aSound].empty() && myContext.myPlaySound)
		myContext.myPlaySound(aTriple[aSound].c_str());
}

void TVNP_CommandPoint::PrivPost(const std::u16string& aText, bool aSoundFlag) const
{
	if (aSoundFlag && myContext.myPostGameEvent)
		myContext.myPostGameEvent(aText.c_str());
}

// Compares the old and new owner with the local side to choose between lost, captured and enemy
// captured. myOwner is written last because the branches depend on the previous value; code called
// from here still sees the old owner through GetOwner.
void TVNP_CommandPoint::SetOwner(s32 aTeam, bool aPlaySoundsFlag)
{
	const s32 kind = locKind(myContext);
	const s32 state = myContext.myGameMode ? myContext.myGameMode->GetGameState() : 0;
	const s32 phase = myContext.myGameMode ? myContext.myGameMode->GetAssaultPhase() : 0;
	// One combined gate for sounds and texts: the caller's request, no replay, an active point and
	// the point's own switch must all agree. The flag animation is applied regardless of it.
	bool soundFlag = aPlaySoundsFlag && !myContext.myReplayFlag && myActiveFlag && mySoundsEnabledFlag;
	if (kind == TVNO_GameMode::MODE_ASSAULT && (state == 0 || state == 2 || state == 4))
		soundFlag = false;

	const s32 local = myContext.GetSoundTeam();
	const s32 team1 = myContext.myTeams ? myContext.myTeams->GetTeam1Id() : 1;
	// A local team that is not team 1 uses the second set. For example, local team 2 with team 1
	// having id 1 gives set 1, and assault round 2 then reads row 2 + 1 = 3.
	const s32 set = local == team1 ? 0 : 1;
	const std::string* triple = mySounds[set];
	if (kind == TVNO_GameMode::MODE_ASSAULT && phase == TVNP_GameMode::PHASE_ROUND2)
		triple = mySounds[2 + set];
	else if (kind == TVNO_GameMode::MODE_ASSAULT && phase == TVNP_GameMode::PHASE_PAUSE)
		triple = nullptr;

	// Assault and tug of war post neither the loss texts nor the own capture text; they still play
	// the sounds.
	const bool dominationTextsFlag = kind != TVNO_GameMode::MODE_ASSAULT && kind != TVNO_GameMode::MODE_TUG_OF_WAR;
	const s32 old = myOwner;
	if (old == local)
	{
		if (aTeam == local)
			ApplyOwnerFlag(aTeam);
		else
		{
			PrivPlay(triple, SOUND_LOST, soundFlag);
			ApplyOwnerFlag(aTeam);
			// Losing the point to neutral (team 0) and losing it to another team have different
			// texts, though both play the same lost sound.
			if (dominationTextsFlag)
				PrivPost(aTeam == 0 ? myWeLostText : myEnemyCapturedText, soundFlag);
		}
	}
	else if (aTeam == local)
	{
		// Gains for the local side are announced only while a round is running, so owners assigned
		// outside a round stay quiet. Losses do not have this extra condition.
		const bool runningFlag = myContext.myGameMode && myContext.myGameMode->IsRoundRunning();
		PrivPlay(triple, SOUND_CAPTURED, soundFlag && runningFlag);
		ApplyOwnerFlag(aTeam);
		if (dominationTextsFlag)
			PrivPost(myWeCapturedText, soundFlag && runningFlag);
	}
	else if (aTeam != 0)
	{
		PrivPlay(triple, SOUND_ENEMY_CAPTURED, soundFlag);
		ApplyOwnerFlag(aTeam);
		// In domination, an enemy taking a point the local side did not hold is heard but not
		// written; the enemy captured text there comes from the loss branch above.
		if (kind != TVNO_GameMode::MODE_DOMINATION && kind != TVNO_GameMode::MODE_TUG_OF_WAR)
			PrivPost(myEnemyCapturedText, soundFlag);
	}
	else
		ApplyOwnerFlag(0);
	myOwner = aTeam;
}

void TVNP_CommandPoint::SetCapturable(bool aFlag)
{
	// Only the change from capturable to not capturable stamps the end time, so repeating false
	// does not restart the pulse. Alpha is set to 255 so the pulse begins from a fully opaque
	// marker.
	if (myCapturableFlag && !aFlag)
	{
		myCapturabilityEndTime = QI_Time::ourCurrentTime;
		for (TVNP_PerimeterPoint* point : myPerimeterPoints)
			point->myColor[3] = 255.0f;
	}
	myCapturableFlag = aFlag;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
		point->RefreshMarker();
}

void TVNP_CommandPoint::SetActive(bool aFlag)
{
	myActiveFlag = aFlag;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
	{
		point->myActiveFlag = aFlag;
		point->ShowCurrentMarker(aFlag);
	}
	if (myModel)
	{
		myModel->SetVisible(aFlag);
		if (aFlag)
			myModel->SetAlpha(255);
	}
}

void TVNP_CommandPoint::SetVisible(bool aFlag)
{
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
		point->myActiveFlag = aFlag;
}

// The axis along which perimeter points are sorted and the frontline runs: 0 selects x and 2
// selects z. Sorting, end points and map bounds all have to use this same choice.
s32 TVNP_CommandPoint::PrivAxis() const
{
	const s32 direction = myContext.myTeam1DeploymentDirection;
	return direction == 1 || direction == 3 ? 2 : 0; // z for east and west, else x
}

// Inserts before the first point that lies further along the axis, so points at 10 and 30 receive
// one at 20 at index 1. Equal positions keep their order of arrival. If the insertion fails the
// point is deleted, so the caller must not use its pointer afterwards without checking with
// FindPerimeterPoint.
void TVNP_CommandPoint::AddPerimeterPoint(TVNP_PerimeterPoint* aPoint)
{
	const s32 axis = PrivAxis();
	const auto along = [axis](const QC_Vector3f& aPosition) { return axis == 0 ? aPosition.x : aPosition.z; };
	s32 index = myPerimeterPoints.Count();
	for (s32 i = 0; i < myPerimeterPoints.Count(); ++i)
	{
		if (along(myPerimeterPoints[i]->GetPosition()) > along(aPoint->GetPosition()))
		{
			index = i;
			break;
		}
	}
	aPoint->myBigFlagsFlag = myBigFlagsFlag;
	if (!myPerimeterPoints.InsertAt(index, aPoint))
	{
		delete aPoint;
		return;
	}
	// A new neighbour changes the directions of the points beside it, so the ends are computed
	// again for the whole row.
	PrivComputeFrontlineEnds();
}

// Gives each perimeter point two ends on its circle: end 0 faces the previous point and end 1 the
// next. The first and last points have no neighbour on one side and use the axis direction
// instead. With radius 10 at x = 100 and the next point straight along x, end 1 lies at x = 110.
void TVNP_CommandPoint::PrivComputeFrontlineEnds()
{
	const s32 axis = PrivAxis();
	const s32 count = myPerimeterPoints.Count();
	const auto towards = [](const TVNP_PerimeterPoint& aFrom, const TVNP_PerimeterPoint& aTo, f32 (&anEnd)[2]) {
		// The direction is normalised in three dimensions but only x and z are stored, so a height
		// difference pulls the end inwards: a difference of 30 in x and 40 in height with radius
		// 10 moves the end by 6.
		QC_Vector3f difference = aTo.GetPosition() - aFrom.GetPosition();
		const f32 length = difference.Length();
		// Two points at the same position have no direction; leaving the zero vector puts the end
		// at the centre instead of dividing by zero.
		if (length > 0.0f)
			difference = difference * (1.0f / length);
		anEnd[0] = aFrom.GetPosition().x + aFrom.GetRadius() * difference.x;
		anEnd[1] = aFrom.GetPosition().z + aFrom.GetRadius() * difference.z;
	};
	for (s32 i = 0; i < count; ++i)
	{
		TVNP_PerimeterPoint& point = *myPerimeterPoints[i];
		const QC_Vector3f& position = point.GetPosition();
		const f32 r = point.GetRadius();
		if (i > 0)
			towards(point, *myPerimeterPoints[i - 1], point.myFrontlineEnds[0]);
		else
		{
			point.myFrontlineEnds[0][0] = position.x - (axis == 0 ? r : 0.0f);
			point.myFrontlineEnds[0][1] = position.z - (axis == 2 ? r : 0.0f);
		}
		if (i + 1 < count)
			towards(point, *myPerimeterPoints[i + 1], point.myFrontlineEnds[1]);
		else
		{
			point.myFrontlineEnds[1][0] = position.x + (axis == 0 ? r : 0.0f);
			point.myFrontlineEnds[1][1] = position.z + (axis == 2 ? r : 0.0f);
		}
	}
}

void TVNP_CommandPoint::UpdatePerimeterPoints()
{
	myContestedFlag = false;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
	{
		// Contested needs a neutral command point with at least one perimeter point held by a team
		// other than the local one. Once the command point has an owner the flag stays false.
		if (myOwner == 0 && point->GetOwner() > 0 && point->GetOwner() != myContext.myLocalTeam)
			myContestedFlag = true;
	}
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
		point->RefreshMarker();
}

TVNP_PerimeterPoint* TVNP_CommandPoint::FindPerimeterPoint(s32 anId) const
{
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
	{
		if (point->GetId() == anId)
			return point;
	}
	return nullptr;
}

// Also updates the inside flag and the highlights, so it is not a pure query. The centre takes
// precedence over the perimeter, and among overlapping perimeter points the first in frontline
// order wins, so at most one is highlighted. An inactive or hidden point returns early and leaves
// these flags as they were.
bool TVNP_CommandPoint::HitTest(const QC_Vector3f& aPosition)
{
	if (!myActiveFlag || !myShownFlag)
		return false;
	// Compares squared distances: with the default 100 a distance of 9 gives 81 and is inside,
	// while exactly 10 is not.
	myInsideFlag = (aPosition - myPosition).Length2() < myHitRadiusSquared;
	bool hitFlag = false;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
	{
		const bool thisFlag = !myInsideFlag && !hitFlag && (aPosition - point->GetPosition()).Length2() < point->GetRadiusSquared();
		hitFlag = hitFlag || thisFlag;
		if (point->IsHighlighted() != thisFlag)
			point->SetHighlighted(thisFlag);
	}
	return myInsideFlag || hitFlag;
}

// Team 0 is neutral, and every other team that is not the colour team counts as enemy. Without a
// visual configuration the colour is 0.
u32 TVNP_CommandPoint::PrivOwnerColor(s32 anOwner, bool anAssaultFlag) const
{
	const TVNP_VisualConfig* colors = myContext.myVisualConfig;
	if (!colors)
		return 0;
	if (anOwner == 0)
		return colors->myNeutralCommandPointColor;
	if (anOwner == myContext.GetColorTeam())
		return anAssaultFlag ? colors->mySecondEnemyCommandPointColor : colors->myFriendlyPlayerColors.myHighlightColor;
	return anAssaultFlag ? colors->myEnemyCommandPointColor : colors->myEnemyPlayerColors.myHighlightColor;
}

// Assault and tug of war use the blinking path, the other modes plain owner colours. In those
// other modes a point that is not shown has its markers hidden every frame, while an inactive but
// shown one is left as SetActive put it.
void TVNP_CommandPoint::Update(f32 aFrameTime)
{
	if (myContext.myPlacementModeFlag)
		return;
	const s32 kind = locKind(myContext);
	// Runs before the blinking update, so the segments take the target colours stored before this
	// frame's colour pass.
	if (kind == TVNO_GameMode::MODE_TUG_OF_WAR)
		PrivDrawFrontline();
	if (kind == TVNO_GameMode::MODE_ASSAULT || kind == TVNO_GameMode::MODE_TUG_OF_WAR)
	{
		PrivUpdateBlinking(aFrameTime);
		return;
	}
	if (myActiveFlag && myShownFlag)
	{
		PrivUpdateColors(aFrameTime);
		return;
	}
	if (!myActiveFlag && myShownFlag)
		return;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
		point->ShowCurrentMarker(false);
}

void TVNP_CommandPoint::PrivUpdateColors(f32 aFrameTime)
{
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
	{
		point->UpdateTargetAlpha(myHighlightedFlag);
		const u32 color = PrivOwnerColor(point->GetOwner(), false);
		point->SetTargetColor(color);
		point->SetMarkerColor(color);
		point->StepColor(locColorRate * aFrameTime);
		point->Apply();
	}
}

// Has two phases: after capturability ends, a four second pulse and then hidden markers; while
// capturable, owner colours with short white flashes during the first five seconds.
void TVNP_CommandPoint::PrivUpdateBlinking(f32 aFrameTime)
{
	if (!myActiveFlag || !myShownFlag)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	const s32 local = myContext.GetSoundTeam();
	const s32 team1 = myContext.myTeams ? myContext.myTeams->GetTeam1Id() : 1;
	const s32 phase = myContext.myGameMode ? myContext.myGameMode->GetAssaultPhase() : 0;
	// True for the side that is not team 1 in round 1 and for team 1 in round 2. That side sees a
	// white pulse, the other a red one.
	const bool sideFlag = (phase == TVNP_GameMode::PHASE_ROUND1 && local != team1) || (phase == TVNP_GameMode::PHASE_ROUND2 && local == team1);
	if (!myCapturableFlag)
	{
		// The end time starts at -1000, so a point that has not yet been capturable is already
		// past the pulse and goes straight to hidden markers.
		const f32 since = now - myCapturabilityEndTime;
		if (since < locPulseSeconds)
		{
			for (TVNP_PerimeterPoint* point : myPerimeterPoints)
			{
				const f32 other = sideFlag ? 255.0f : 0.0f;
				point->SetTargetColor(255.0f, other, other);
				// The fractional part of the elapsed seconds makes a sawtooth: 1.25 s gives 0.25 *
				// 255 = 63.75, and each full second drops back to 0.
				point->myTargetColor[3] = (since - std::floor(since)) * 255.0f;
				point->StepColor(locColorRate * aFrameTime);
				point->Apply();
			}
			return;
		}
		// The count is cleared here, after the pulse, and not when capturability ends. A point
		// that becomes capturable again within the four seconds continues its earlier count
		// towards the flash limit.
		myCapturableTime = 0.0f;
		for (TVNP_PerimeterPoint* point : myPerimeterPoints)
			point->ShowCurrentMarker(false);
		return;
	}
	myCapturableTime += aFrameTime;
	if (now >= myBlinkTime + locBlinkPeriod)
	{
		// Restarting from the current time, not adding one period, means a long frame or pause
		// causes one switch and no burst of catch-up switches.
		myBlinkTime = now;
		myBlinkPhaseFlag = !myBlinkPhaseFlag;
	}
	// The factor is about 4/3, so the test holds from 0.5625 s after the last restart. White
	// therefore fills roughly the last 0.19 s of each 0.75 s period.
	const bool flashFlag = (now - myBlinkTime) * 1.3333334f >= locBlinkPeriod && myCapturableTime < locFlashSeconds;
	for (TVNP_PerimeterPoint* point : myPerimeterPoints)
	{
		point->UpdateTargetAlpha(myHighlightedFlag);
		if (flashFlag)
		{
			point->SetTargetColor(255.0f, 255.0f, 255.0f);
			point->myTargetColor[3] = 255.0f;
			point->SetMarkerColor(0xFFFFFFFFu);
		}
		else
		{
			const u32 color = PrivOwnerColor(point->GetOwner(), true);
			point->SetTargetColor(color);
			point->SetMarkerColor(color);
		}
		point->StepColor(locColorRate * aFrameTime);
		point->Apply();
	}
}

// Adds the segment from a row's outermost end towards the map edge. Only the coordinate along the
// axis is replaced by the bound; the other stays at the point's centre. The vector is then rotated
// by the context's angle around the end and scaled.
void TVNP_CommandPoint::PrivOuterLine(const TVNP_PerimeterPoint& aPoint, s32 anEnd, f32 aBound)
{
	const s32 axis = PrivAxis();
	const f32* end = aPoint.myFrontlineEnds[anEnd];
	const f32 targetX = axis == 0 ? aBound : aPoint.GetPosition().x;
	const f32 targetZ = axis == 2 ? aBound : aPoint.GetPosition().z;
	f32 x = targetX - end[0];
	f32 z = targetZ - end[1];
	const f32 a = myContext.myToWLineAngle;
	const f32 rotatedX = x * std::cos(a) + z * std::sin(a);
	const f32 rotatedZ = z * std::cos(a) - x * std::sin(a);
	const f32 arc = std::atan(std::fabs(a));
	// Angle 0 gives an arc of 0, so the scale stays 1 and the division is avoided.
	const f32 scale = arc > 0.0f ? 1.0f / arc : 1.0f;
	x = rotatedX * scale;
	z = rotatedZ * scale;
	myFrontline.push_back(Line{{end[0], end[1]}, {end[0] + x, end[1] + z}, aPoint.GetPackedTargetColor()});
}

void TVNP_CommandPoint::PrivDrawFrontline()
{
	// Cleared before the early return, so a point that is inactive or has its world markers turned
	// off leaves no old segments for GetFrontline.
	myFrontline.clear();
	const s32 count = myPerimeterPoints.Count();
	if (!myActiveFlag || !myContext.myShowWorldMarkersFlag || count == 0)
		return;
	const s32 axis = PrivAxis();
	// The bounds are laid out as lower x, lower z, upper x, upper z, so the z axis uses indices 1
	// and 3.
	const f32 lower = myContext.myMapBounds[axis == 0 ? 0 : 1] - locEdgeMargin;
	const f32 upper = myContext.myMapBounds[axis == 0 ? 2 : 3] + locEdgeMargin;
	PrivOuterLine(*myPerimeterPoints[0], 0, lower);
	for (s32 i = 0; i + 1 < count; ++i)
	{
		const TVNP_PerimeterPoint& first = *myPerimeterPoints[i];
		const TVNP_PerimeterPoint& second = *myPerimeterPoints[i + 1];
		const f32* from = first.myFrontlineEnds[1];
		const f32* to = second.myFrontlineEnds[0];
		// Neighbours with the same owner share one segment; different owners meet at the midpoint,
		// each half in its own colour. Three points owned A, A, B give 1 + 2 segments between them
		// plus the two outer ones, five in total.
		if (first.GetOwner() == second.GetOwner())
			myFrontline.push_back(Line{{from[0], from[1]}, {to[0], to[1]}, first.GetPackedTargetColor()});
		else
		{
			const f32 middle[2] = {(from[0] + to[0]) * 0.5f, (from[1] + to[1]) * 0.5f};
			myFrontline.push_back(Line{{from[0], from[1]}, {middle[0], middle[1]}, first.GetPackedTargetColor()});
			myFrontline.push_back(Line{{middle[0], middle[1]}, {to[0], to[1]}, second.GetPackedTargetColor()});
		}
	}
	PrivOuterLine(*myPerimeterPoints[count - 1], 1, upper);
}

TVNP_CommandPointContainer::TVNP_CommandPointContainer(const TVNP_ModeContext& aContext)
	: myContext(aContext)
{
	(void)myPoints.Init(8, 8);
}

TVNP_CommandPointContainer::~TVNP_CommandPointContainer()
{
	Clear();
}

TVNP_CommandPoint* TVNP_CommandPointContainer::Add(const TVNP_CommandPoint::Data& aData, s32 anId)
{
	if (TVNP_CommandPoint* existing = Find(anId))
		return existing;
	TVNP_CommandPoint* point = TVNP_CommandPoint::Create(myContext, aData, anId);
	// The array takes ownership only when Add succeeds, so a point that could not be stored is
	// deleted here. Deleting null after a failed Create has no effect.
	if (!point || !myPoints.Add(point))
	{
		delete point;
		QC_ERROR("TVNP_CommandPointContainer::Add(): failed to create Command point");
		return nullptr;
	}
	return point;
}

TVNP_CommandPoint* TVNP_CommandPointContainer::Find(s32 anId) const
{
	for (TVNP_CommandPoint* point : myPoints)
	{
		if (point->GetId() == anId)
			return point;
	}
	return nullptr;
}

TVNP_PerimeterPoint* TVNP_CommandPointContainer::FindPerimeterPoint(s32 anId) const
{
	for (TVNP_CommandPoint* point : myPoints)
	{
		if (TVNP_PerimeterPoint* perimeter = point->FindPerimeterPoint(anId))
			return perimeter;
	}
	return nullptr;
}

void TVNP_CommandPointContainer::UpdateAll(f32 aFrameTime)
{
	for (TVNP_CommandPoint* point : myPoints)
		point->Update(aFrameTime);
}

TVNP_CommandPoint* TVNP_CommandPointContainer::FindAt(const QC_Vector3f& aPosition)
{
	for (TVNP_CommandPoint* point : myPoints)
	{
		if (point->HitTest(aPosition))
			return point;
	}
	return nullptr;
}

// Measures in the ground plane, ignoring height, and counts a distance equal to the radius as
// within. Each point's centre and perimeter are tested before the next point, so an earlier
// point's perimeter wins over a later point's centre.
TVNP_CommandPoint* TVNP_CommandPointContainer::FindNear(f32 anX, f32 aZ, f32 aPointRadius, f32 aPerimeterRadius) const
{
	const auto within = [anX, aZ](const QC_Vector3f& aPosition, f32 aRadius) {
		return std::sqrt((aPosition.x - anX) * (aPosition.x - anX) + (aPosition.z - aZ) * (aPosition.z - aZ)) <= aRadius;
	};
	for (TVNP_CommandPoint* point : myPoints)
	{
		if (within(point->GetPosition(), aPointRadius))
			return point;
		for (s32 i = 0; i < point->GetPerimeterPointCount(); ++i)
		{
			if (within(point->GetPerimeterPoint(i)->GetPosition(), aPerimeterRadius))
				return point;
		}
	}
	return nullptr;
}

// Counts by the command point's owner, not by the owners of its perimeter points: two active
// points of the team with 3 and 4 perimeter points give 7.
s32 TVNP_CommandPointContainer::CountTeamPerimeterPoints(s32 aTeam) const
{
	s32 count = 0;
	for (TVNP_CommandPoint* point : myPoints)
	{
		if (aTeam != 0 && point->IsActive() && point->GetOwner() == aTeam)
			count += point->GetPerimeterPointCount();
	}
	return count;
}

s32 TVNP_CommandPointContainer::CountOtherTeamsPerimeterPoints(s32 aTeam) const
{
	s32 count = 0;
	for (TVNP_CommandPoint* point : myPoints)
	{
		if (point->IsActive() && point->GetOwner() != 0 && point->GetOwner() != aTeam)
			count += point->GetPerimeterPointCount();
	}
	return count;
}

void TVNP_CommandPointContainer::SetPerimeterPointsActive(bool aFlag)
{
	for (TVNP_CommandPoint* point : myPoints)
	{
		for (s32 i = 0; i < point->GetPerimeterPointCount(); ++i)
			point->GetPerimeterPoint(i)->myActiveFlag = aFlag;
	}
}

// Passing the point that is already highlighted renews its highlight time, since the flag is
// cleared and set again on every call.
void TVNP_CommandPointContainer::SetHighlighted(TVNP_CommandPoint* aPoint)
{
	for (TVNP_CommandPoint* point : myPoints)
		point->myHighlightedFlag = false;
	if (!aPoint)
		return;
	aPoint->myHighlightedFlag = true;
	aPoint->myHighlightTime = QI_Time::ourCurrentTime;
}

void TVNP_CommandPointContainer::SetBigFlags(bool aFlag)
{
	for (TVNP_CommandPoint* point : myPoints)
		point->SetBigFlags(aFlag);
}

bool TVNP_CommandPointContainer::RefreshAll()
{
	for (TVNP_CommandPoint* point : myPoints)
		point->UpdatePerimeterPoints();
	return true;
}

// Deletes the points along with their models and perimeter points, so pointers obtained earlier
// from Add, Find or Get become invalid.
void TVNP_CommandPointContainer::Clear()
{
	myPoints.DeleteAll();
}
