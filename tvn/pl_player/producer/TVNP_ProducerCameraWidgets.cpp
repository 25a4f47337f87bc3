// The five kinds of producer camera widget: their cameras and labels.
#include "TVNP_ProducerCommandPointCameraWidget.h"
#include "TVNP_ProducerDivizizarCameraWidget.h"
#include "TVNP_ProducerMegaMapCameraWidget.h"
#include "TVNP_ProducerStoredCameraWidget.h"
#include "TVNP_ProducerSupportCameraWidget.h"

#include "PLCO_SupportThing.h"
#include "PLP_CameraManager.h"
#include "PLP_CameraMath.h"
#include "PLP_TvnCamera.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_ProducerCameraLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
	// Widens byte by byte. The cast through u8 keeps a char above 127 from being sign-extended
	// into a different code unit. aNarrow must not be null and must end in a zero.
	void locSetWideText(QC_Str<char16_t>& aText, const char* aNarrow)
	{
		std::u16string wide;
		for (size_t i = 0; aNarrow[i]; ++i)
			wide.push_back(char16_t(u8(aNarrow[i])));
		aText = wide.c_str();
	}

	// The engine's rand() / 32767: 0 to 1.
	f32 locUniformDraw()
	{
		return f32(QC_Rand15()) / 32767.0f;
	}

	// Returns null when the link, the manager or the wanted camera is missing, so callers test the
	// result before use. The flag picks the current camera over the main one.
	PLP_TvnCamera* locCamera(const TVNP_ProducerCameraLinks& aLinks, bool aCurrentFlag)
	{
		PLP_CameraManager* manager = aLinks.myCameraManager ? aLinks.myCameraManager() : nullptr;
		if (!manager)
			return nullptr;
		return aCurrentFlag ? manager->GetCurrentCamera() : manager->GetMainCamera();
	}

	// The team colour of a team id: blue for the blue team, neutral for 0,
	// red for any other.
	u32 locTeamColour(const TVNP_ProducerCameraLinks& aLinks, s32 aTeam)
	{
		// kind is both the argument of the colour link and the index into the defaults: 0 red, 1
		// blue, 2 neutral. Without the slot links a non-zero team cannot be recognised as blue and
		// stays red.
		s32 kind = 0;
		if (aTeam == 0)
			kind = 2;
		else if (aLinks.myTeamIdInSlot && aLinks.myBlueTeamSlot && aTeam == aLinks.myTeamIdInSlot(aLinks.myBlueTeamSlot()))
			kind = 1;
		if (aLinks.myTeamColourOf)
			return aLinks.myTeamColourOf(kind);
		static const u32 defaults[3] = {0xFFFF4040, 0xFF4080FF, 0xFFFFFFFF};
		return defaults[kind];
	}
}

// ---------------------------------------------------------------------------
// The broadcast picture

TVNP_ProducerDivizizarCameraWidget::TVNP_ProducerDivizizarCameraWidget(const CreateInfo& anInfo)
	: TVNP_ProducerCameraWidget(anInfo)
{
	myDivizizarFlag = true;
	mySortKey = ourSortKey;
	ourInstance = this;
}

TVNP_ProducerDivizizarCameraWidget::~TVNP_ProducerDivizizarCameraWidget()
{
	// Cleared only while it still points to this widget: a newer one may have taken the pointer
	// over in its constructor, and that entry has to survive the older widget's destruction.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Reads the current camera, not the main one, on each call, so the picture follows whichever
// camera is in use. Without a camera aStateOut stays untouched.
bool TVNP_ProducerDivizizarCameraWidget::GetCamera(TVNP_ProducerCameraState& aStateOut)
{
	const PLP_TvnCamera* camera = locCamera(*myLinks, true);
	if (!camera)
		return false;
	aStateOut.myPosition = camera->GetPosition();
	aStateOut.myPitch = camera->GetPitch();
	aStateOut.myHeading = camera->GetHeading();
	aStateOut.myFov = camera->GetFov();
	aStateOut.myMegamapFlag = myLinks->myIsMegamapShown && myLinks->myIsMegamapShown() ? 1 : 0;
	return true;
}

bool TVNP_ProducerDivizizarCameraWidget::GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut)
{
	const bool recordingFlag = myLinks->myIsRecording && myLinks->myIsRecording();
	aTextOut = recordingFlag ? u"Recording" : u"Live";
	aColourOut = recordingFlag ? 0xFFFF0000 : 0xFFFFFFFF;
	return true;
}

// Besides answering true, this pushes the countdown and the period to 268435455. At one count per
// draw and 60 draws a second that lasts more than 51 days, so the countdown does not come due in
// practice.
bool TVNP_ProducerDivizizarCameraWidget::SkipFrameCacheRender()
{
	myRefreshCountdown = 0x0FFFFFFF;
	myRefreshPeriod = 0x0FFFFFFF;
	return true;
}

// ---------------------------------------------------------------------------
// A stored camera position

TVNP_ProducerStoredCameraWidget::TVNP_ProducerStoredCameraWidget(const CreateInfo& anInfo, s32 anIndex)
	: TVNP_ProducerCameraWidget(anInfo)
	, myIndex(anIndex)
{
	char text[8];
	// Index 0 reads F5 and index 3 reads F8. snprintf cuts the text to seven characters and the
	// closing zero.
	std::snprintf(text, sizeof(text), "F%i", anIndex + 5);
	locSetWideText(myLabel, text);
	mySortKey = ourSortKey + anIndex;
}

// The position is looked up by index on each call, so a slot that is stored anew shows at the next
// render without rebuilding the widget.
bool TVNP_ProducerStoredCameraWidget::GetCamera(TVNP_ProducerCameraState& aStateOut)
{
	const PLP_CameraManager* manager = myLinks->myCameraManager ? myLinks->myCameraManager() : nullptr;
	PLP_CameraManager::StoredPosition stored;
	if (!manager || !manager->GetStoredPosition(myIndex, stored))
		return false;
	aStateOut.myPosition = QC_Vector3f(stored.myPosition[0], stored.myPosition[1], stored.myPosition[2]);
	aStateOut.myPitch = stored.myPitch;
	aStateOut.myHeading = stored.myHeading;
	aStateOut.myFov = stored.myFov;
	// The flag is derived from the height alone: a position at 1000 or lower is an ordinary view,
	// a higher one counts as the mega map.
	aStateOut.myMegamapFlag = stored.myPosition[1] > 1000.0f ? 1 : 0;
	return true;
}

bool TVNP_ProducerStoredCameraWidget::GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut)
{
	aTextOut = myLabel.GetText();
	aColourOut = 0xFFFFFFFF;
	return true;
}

// ---------------------------------------------------------------------------
// A command point

TVNP_ProducerCommandPointCameraWidget::TVNP_ProducerCommandPointCameraWidget(const CreateInfo& anInfo,
	TVNP_CommandPoint* aPoint, s32 anIndex)
	: TVNP_ProducerCameraWidget(anInfo)
	, myPoint(aPoint)
{
	// The positions are gathered once, so a point that moves later does not shift the camera. Null
	// perimeter entries are skipped, and a null point leaves the list empty. The point is read
	// again for the label and has to stay alive while the widget is drawn.
	std::vector<QC_Vector3f> parts;
	if (aPoint)
	{
		parts.push_back(aPoint->GetPosition());
		for (s32 i = 0; i < aPoint->GetPerimeterPointCount(); ++i)
		{
			if (const TVNP_PerimeterPoint* perimeter = aPoint->GetPerimeterPoint(i))
				parts.push_back(perimeter->GetPosition());
		}
	}
	ComputeView(parts.data(), s32(parts.size()), myCentre, myState);
	// ComputeView leaves the field of view unset. It is filled in here, because it depends on the
	// height after the camera floor has been applied.
	PrivPlaceAboveFloor(myState);
	mySortKey = ourSortKey + anIndex;
}

// Aims at the average of the parts from a distance that grows with the farthest of them. The
// radius starts at 10, so one part, or none, gives a distance of 1.5 x 10 + 40 = 55. back is a
// unit vector with twice as much z as height, which puts that camera about 24.6 above the centre
// and 49.2 along z.
void TVNP_ProducerCommandPointCameraWidget::ComputeView(const QC_Vector3f* aParts, s32 aCount, QC_Vector3f& aCentreOut,
	TVNP_ProducerCameraState& aStateOut)
{
	QC_Vector3f centre(0.0f, 0.0f, 0.0f);
	for (s32 i = 0; i < aCount; ++i)
		centre += aParts[i];
	if (aCount > 0)
		centre = centre * (1.0f / f32(aCount));
	f32 radius = 10.0f;
	for (s32 i = 0; i < aCount; ++i)
		radius = std::max(radius, (aParts[i] - centre).Length());
	const f32 root5 = std::sqrt(5.0f);
	const QC_Vector3f back(0.0f, 1.0f / root5, 2.0f / root5);
	aCentreOut = centre;
	aStateOut.myPosition = centre + back * (1.5f * radius + 40.0f);
	// back points from the centre to the camera, so its negative is the viewing direction.
	PLP_CameraMath::LookAngles(QC_Vector3f(0.0f, 0.0f, 0.0f) - back, aStateOut.myPitch, aStateOut.myHeading);
	aStateOut.myMegamapFlag = 0;
}

bool TVNP_ProducerCommandPointCameraWidget::GetCamera(TVNP_ProducerCameraState& aStateOut)
{
	aStateOut = myState;
	return true;
}

bool TVNP_ProducerCommandPointCameraWidget::GetFocusPoint(QC_Vector3f& aPointOut)
{
	aPointOut = myCentre;
	return true;
}

// Grey for inactive wins over ownership, and an owner's team colour wins over the contested state.
// A null point has no label.
bool TVNP_ProducerCommandPointCameraWidget::GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut)
{
	if (!myPoint)
		return false;
	aTextOut = myPoint->GetUiName().c_str();
	if (!myPoint->IsActive())
		aColourOut = 0xFF888888;
	else if (myPoint->GetOwner() != 0)
		aColourOut = locTeamColour(*myLinks, myPoint->GetOwner());
	else
	{
		// The perimeter is updated before IsContested is asked, and only for an active point
		// without an owner, so asking for this label is more than a plain read.
		myPoint->UpdatePerimeterPoints();
		aColourOut = myPoint->IsContested() ? 0xFFFFFF00 : 0xFFFFFFFF;
	}
	return true;
}

// ---------------------------------------------------------------------------
// The strategic map

TVNP_ProducerMegaMapCameraWidget::TVNP_ProducerMegaMapCameraWidget(const CreateInfo& anInfo)
	: TVNP_ProducerCameraWidget(anInfo)
{
	mySortKey = ourSortKey;
	// The overview is taken once, from the main camera that exists at construction. If there is
	// none, the flag stays false and GetCamera refuses.
	myValidFlag = GetOverview(locCamera(*myLinks, false), myState);
	myState.myMegamapFlag = 1;
}

// A quarter turn of pitch makes the view vertical, from above the map's centre at the camera's
// greatest map height. The mega-map flag is left to the caller.
bool TVNP_ProducerMegaMapCameraWidget::GetOverview(const PLP_TvnCamera* aCamera, TVNP_ProducerCameraState& aStateOut)
{
	if (!aCamera)
		return false;
	aStateOut.myPosition =
		QC_Vector3f(PLP_TvnCamera::ourMegamapCentre, aCamera->myMegaMapMaximumHeight, PLP_TvnCamera::ourMegamapCentre);
	aStateOut.myPitch = PLP_CameraMath::ourPi * 0.5f;
	aStateOut.myHeading = PLP_CameraMath::ourPi;
	aStateOut.myFov = aCamera->myMegaMapFov;
	return true;
}

bool TVNP_ProducerMegaMapCameraWidget::GetCamera(TVNP_ProducerCameraState& aStateOut)
{
	if (!myValidFlag)
		return false;
	aStateOut = myState;
	return true;
}

// ---------------------------------------------------------------------------
// A tactical aid

TVNP_ProducerSupportCameraWidget::TVNP_ProducerSupportCameraWidget(const CreateInfo& anInfo,
	const TVNP_ProducerSupportEvent& anEvent, bool aCreationFlag)
	: TVNP_ProducerCameraWidget(anInfo)
	, myEvent(anEvent)
	, myCreationTime(aCreationFlag ? QI_Time::ourCurrentTime.load() : -1.0f)
{
	mySortKey = ourSortKey;
	// The random draws are made once and passed in, so the camera keeps its place between renders
	// and ComputeView gives the same view for the same event and draws.
	f32 draws[4];
	for (f32& draw : draws)
		draw = locUniformDraw();
	ComputeView(myEvent, draws, myState);
	PrivPlaceAboveFloor(myState);
}

// Places the camera on the side the strike direction points to, looking back against it. Each
// horizontal component is jittered by up to 0.25, the horizontal distance is 75 to 150 and the
// height 10 to 50. With strike direction (1, 0, 0) and four draws of 0.5, the offset is (-112.5,
// -30, 0), so the camera stands at the target plus (112.5, 30, 0).
void TVNP_ProducerSupportCameraWidget::ComputeView(const TVNP_ProducerSupportEvent& anEvent, const f32 (&aDraws)[4],
	TVNP_ProducerCameraState& aStateOut)
{
	f32 dx = -anEvent.myStrikeDirection.x + 0.5f * (0.5f - aDraws[0]);
	f32 dz = -anEvent.myStrikeDirection.z + 0.5f * (0.5f - aDraws[1]);
	const f32 length = std::sqrt(dx * dx + dz * dz);
	// If the jitter cancels the direction exactly, the division is skipped; the camera then stands
	// straight above the target.
	if (length > 0.0f)
	{
		dx /= length;
		dz /= length;
	}
	const f32 t = 75.0f + 75.0f * aDraws[2];
	const f32 e = 10.0f + 40.0f * aDraws[3];
	const QC_Vector3f offset(t * dx, -e, t * dz);
	// The camera stands t behind the target against d and e above it, and
	// looks along the offset at the target.
	PLP_CameraMath::LookAngles(offset, aStateOut.myPitch, aStateOut.myHeading);
	aStateOut.myPosition = anEvent.myTarget - offset;
	aStateOut.myMegamapFlag = 0;
}

bool TVNP_ProducerSupportCameraWidget::GetCamera(TVNP_ProducerCameraState& aStateOut)
{
	aStateOut = myState;
	return true;
}

// First refreshes the field of view of the widget's own first camera, even if no tracking camera
// answers afterwards. The second camera exists only while the tracking link reports one for this
// event.
bool TVNP_ProducerSupportCameraWidget::GetSecondCamera(TVNP_ProducerCameraState& aStateOut)
{
	if (const PLP_TvnCamera* camera = locCamera(*myLinks, false))
		myState.myFov = camera->GetFovForHeight(myState.myPosition, false);
	if (!myLinks->mySupportTrackingCamera || !myLinks->mySupportTrackingCamera(myEvent, aStateOut))
		return false;
	aStateOut.myMegamapFlag = 0;
	return true;
}

bool TVNP_ProducerSupportCameraWidget::JumpTo(s32 aCamera)
{
	// The base class moves the main camera first. Tracking starts only after that has succeeded,
	// and only for camera 1; a jump to camera 0 leaves the view standing still.
	if (!TVNP_ProducerCameraWidget::JumpTo(aCamera))
		return false;
	if (aCamera == 1 && myLinks->myTrackSupport)
		myLinks->myTrackSupport(myEvent);
	return true;
}

bool TVNP_ProducerSupportCameraWidget::GetFocusPoint(QC_Vector3f& aPointOut)
{
	aPointOut = myEvent.myTarget;
	return true;
}

bool TVNP_ProducerSupportCameraWidget::GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut)
{
	aTextOut = myEvent.GetDisplayName();
	aColourOut = 0xFFFFFF00;
	return true;
}

// Counts down to the end time. For one second past the end the label holds at "0.0", then it
// disappears. With 3.2 seconds left it reads "3.2" in yellow; above 5 it is white, at 2 or below
// orange.
bool TVNP_ProducerSupportCameraWidget::GetLowerLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut)
{
	const f32 left = myEvent.myEndTime - QI_Time::ourCurrentTime;
	if (left < -1.0f)
		return false;
	const f32 shown = std::max(left, 0.0f);
	char text[32];
	std::snprintf(text, sizeof(text), "%.1f", f64(shown));
	locSetWideText(aTextOut, text);
	aColourOut = shown > 5.0f ? 0xFFFFFFFF : shown > 2.0f ? 0xFFFFFF00 : 0xFFFF5500;
	return true;
}

bool TVNP_ProducerSupportCameraWidget::GetCornerLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut)
{
	if (!myEvent.myOwnerName.empty())
		aTextOut = myEvent.myOwnerName.c_str();
	else
	{
		// Without an owner's name the team's name stands in: slot 0's team gives name 0, any other
		// team name 1. If the name link is missing too, the text is empty and the method returns
		// false, so no label shows.
		const s32 first = myLinks->myTeamIdInSlot ? myLinks->myTeamIdInSlot(0) : 0;
		const std::u16string name = myLinks->myTeamName ? myLinks->myTeamName(myEvent.myTeam == first ? 0 : 1) : std::u16string();
		aTextOut = name.c_str();
	}
	aColourOut = locTeamColour(*myLinks, myEvent.myTeam);
	return !aTextOut.IsEmpty();
}

void TVNP_ProducerSupportCameraWidget::GetTint(f32 (&aColourOut)[4])
{
	const f32 now = QI_Time::ourCurrentTime;
	f32 c = 1.0f;
	// After the end time the picture darkens to black over five seconds: 2 seconds past the end
	// the factor is (-2 + 5) x 0.2 = 0.6. Alpha stays 1, so it does not turn transparent.
	if (now > myEvent.myEndTime)
		c = std::clamp((myEvent.myEndTime - now + 5.0f) * 0.2f, 0.0f, 1.0f);
	aColourOut[0] = aColourOut[1] = aColourOut[2] = c;
	aColourOut[3] = 1.0f;
}

void TVNP_ProducerSupportCameraWidget::GetFlashColour(f32 (&aColourOut)[4])
{
	const f32 now = QI_Time::ourCurrentTime;
	// A widget not built for a fresh event has creation time -1 and fails the first test, so it
	// does not flash. The yellow fades over 0.75 seconds, 1.3333334 being the inverse of that:
	// after 0.375 seconds alpha is 0.5.
	if (myCreationTime > 0.0f && now - myCreationTime < 0.75f)
	{
		aColourOut[0] = 1.0f;
		aColourOut[1] = 1.0f;
		aColourOut[2] = 0.0f;
		aColourOut[3] = 1.0f - std::clamp((now - myCreationTime) * 1.3333334f, 0.0f, 1.0f);
		return;
	}
	aColourOut[0] = aColourOut[1] = aColourOut[2] = aColourOut[3] = 0.0f;
}

// ---------------------------------------------------------------------------
// The tactical-aid record

bool TVNP_ProducerSupportEvent::IsSameAs(const TVNP_ProducerSupportEvent& anOther) const
{
	// Positions and directions match within 0.0001 and end times within half a second, so small
	// differences do not split one event into two. Heights, owner and display name are not
	// compared.
	auto near = [](f32 a, f32 b) { return std::fabs(a - b) < 0.0001f; };
	return myTypeHash == anOther.myTypeHash && myTeam == anOther.myTeam &&
		std::fabs(myEndTime - anOther.myEndTime) <= 0.5f && near(myTarget.x, anOther.myTarget.x) &&
		near(myTarget.z, anOther.myTarget.z) && near(myStrikeDirection.x, anOther.myStrikeDirection.x) &&
		near(myStrikeDirection.z, anOther.myStrikeDirection.z);
}

// Sets the type, its hash and the display name together, so that they agree; IsSameAs compares the
// hash. A null type gives hash 0, and a missing GUI name becomes an empty text.
void TVNP_ProducerSupportEvent::SetType(const PLCO_SupportThing* aType)
{
	mySupportType = aType;
	myTypeHash = aType ? aType->GetNameHash() : 0;
	const char16_t* name = aType ? aType->GetGuiName() : nullptr;
	myDisplayName = name ? name : u"";
}
