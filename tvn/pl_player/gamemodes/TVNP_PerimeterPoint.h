// TVNP_PerimeterPoint: one of the rings around a command point. Capturing a
// command point means holding its perimeter points; the client shows each as
// a ring model tinted by its owner (a second model while the strategic map
// is shown) and a map marker whose look follows the owner.
//
// Colours are floats 0..255 (R, G, B, A); the current colour moves towards
// the target colour each frame (the command point's update) and Apply hands
// it to the models. The five map markers are records the minimap and the
// strategic map read (one is current); the perimeter point owns them and
// its two models. Owned by its command point. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class PL3D_Rep;
class TVNP_CommandPoint;
struct TVNP_ModeContext;

// A map marker of a perimeter point: its name ("pp_%d_..."), colour and
// whether it shows; its second position is the command point's.
struct TVNP_PerimeterMarker
{
	std::string myName;
	u32 myColor = 0;
	bool myShownFlag = false;
	bool mySecondPositionFlag = false;
	QC_Vector3f mySecondPosition;
};

class TVNP_PerimeterPoint
{
public:
	enum MarkerKind : s32
	{
		MARKER_NEUTRAL = 0,
		MARKER_FRIENDLY = 1,
		MARKER_ENEMY = 2,
		MARKER_CONTESTED = 3,
		MARKER_ASSAULT_NEXT = 4,
		NUM_MARKERS = 5,
	};
	enum : s32
	{
		OWNER_STATE_NEUTRAL = 1,
		OWNER_STATE_OWNED = 2,
	};

	// Creates both models (the strategic-map type falls back on the world
	// type when empty), applies the initial owner and logs "Adding PP %i".
	TVNP_PerimeterPoint(const TVNP_ModeContext& aContext, const QC_Vector3f& aPosition, f32 aRadius, s32 anId,
		const char* aModelType, const char* aMapModelType, s32 anOwner, TVNP_CommandPoint& aCommandPoint);
	~TVNP_PerimeterPoint();
	TVNP_PerimeterPoint(const TVNP_PerimeterPoint&) = delete;
	TVNP_PerimeterPoint& operator=(const TVNP_PerimeterPoint&) = delete;

	// Orients both models along aDirection (x and z).
	void SetDirection(const QC_Vector3f& aDirection);
	// Changes the owner: markers, flag state and the command point's
	// perimeter refresh.
	void SetOwner(s32 aTeam);
	void ApplyOwnerFlag(s32 aTeam);
	// Picks and shows the marker that fits the owner and the game mode.
	void RefreshMarker();
	// Reports a change to the fortification zones.
	void SetHighlighted(bool aFlag);
	void UpdateTargetAlpha(bool aCommandPointHighlightedFlag);
	// Moves the current colour towards the target by aFactor per component
	// (clamped to 0..255).
	void StepColor(f32 aFactor);
	// Hands the current colour to the models (once a frame).
	void Apply();

	void ShowCurrentMarker(bool aShowFlag);
	void SetMarkerColor(u32 aColor);
	void SetTargetColor(f32 aR, f32 aG, f32 aB);
	void SetTargetColor(u32 anArgb);
	s32 GetOwnerState() const { return myOwner != 0 ? OWNER_STATE_OWNED : OWNER_STATE_NEUTRAL; }
	// The packed current colour (A, R, G, B bytes).
	u32 GetPackedColor() const;
	u32 GetPackedTargetColor() const;
	const TVNP_PerimeterMarker& GetMarker(s32 aKind) const { return myMarkers[aKind]; }
	const TVNP_PerimeterMarker* GetCurrentMarker() const { return myCurrentMarker; }
	s32 GetId() const { return myId; }
	TVNP_CommandPoint& GetCommandPoint() const { return myCommandPoint; }
	s32 GetOwner() const { return myOwner; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	f32 GetRadius() const { return myRadius; }
	f32 GetRadiusSquared() const { return myRadiusSquared; }
	bool IsHighlighted() const { return myHighlightedFlag; }
	bool HasModels() const { return myModel != nullptr; }
	PL3D_Rep* GetModel() const { return myModel; }
	PL3D_Rep* GetMapModel() const { return myMapModel; }

	f32 myColor[4] = {146.0f, 243.0f, 252.0f, 128.0f};
	f32 myTargetColor[4] = {146.0f, 243.0f, 252.0f, 128.0f};
	f32 myRingFade = 0.0f;
	f32 myLineGrowth = 0.0f;
	f32 myFrontlineEnds[2][2] = {}; // towards the previous, towards the next (x, z)
	bool myBigFlagsFlag = false;
	bool myActiveFlag = true;
	bool myDrawnFlag = false;
	bool myZoneFlag = false;
	f32 myTimeStamp = 0.0f;

private:
	PL3D_Rep* PrivCreateModel(const char* aType, bool aStrategicMapFlag);

	const TVNP_ModeContext& myContext;
	s32 myId;
	TVNP_PerimeterMarker myMarkers[NUM_MARKERS];
	TVNP_PerimeterMarker* myCurrentMarker = nullptr;
	TVNP_CommandPoint& myCommandPoint;
	QC_Vector3f myPosition;
	PL3D_Rep* myModel = nullptr; // owned
	PL3D_Rep* myMapModel = nullptr; // owned
	f32 myRadius;
	f32 myRadiusSquared;
	s32 myOwner = 0;
	bool myHighlightedFlag = false;
	bool myStartedFlag = false;
	f32 myStartTime = 0.0f;
};
