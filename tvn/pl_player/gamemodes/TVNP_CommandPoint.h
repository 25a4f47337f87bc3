// TVNP_CommandPoint: the client's presentation of a capturable map position
// of the game modes (domination, assault, tug of war): a flag model whose
// animation state shows the owner, the perimeter points around it tinted by
// owner (blinking while the point can be captured, pulsing for 4 s after it
// stopped being capturable), capture and loss sounds and texts for the local
// side, and in tug of war the frontline through the perimeter points from
// map edge to map edge (kept as ground-line segments the renderer draws).
//
// TVNP_CommandPointContainer holds every command point of the match (the
// player view owns it; points own their perimeter points and models). The
// simulation owns the capture logic; the view's command point events call
// Add, SetOwner, SetCapturable, SetActive and the perimeter points' SetOwner.
// Times are game seconds of the frame clock. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;
class PL3D_Rep;
class TVNP_PerimeterPoint;
struct TVNP_ModeContext;

class TVNP_CommandPoint
{
public:
	// Sound triples: lost, captured, enemy captured.
	enum : s32
	{
		SOUND_LOST = 0,
		SOUND_CAPTURED = 1,
		SOUND_ENEMY_CAPTURED = 2,
	};
	// Sound sets: team 1, team 2, assault round 2 team 1, round 2 team 2.
	enum : s32
	{
		NUM_SOUND_SETS = 4,
	};

	// What the view gathers from the point's data for its creation.
	struct Data
	{
		QC_Vector3f myPosition;
		std::string mySounds[NUM_SOUND_SETS][3];
		std::u16string myWeCapturedText;
		std::u16string myEnemyCapturedText;
		std::u16string myWeLostText;
		std::u16string myUiName;
		s32 myOwner = 0;
		std::string myType; // "myCommandPointType", a prop type name
		std::string myDeploymentAreaMask; // "myDeploymentAreaMask"
		bool myCapturableFlag = false;
		s32 myAssaultCaptureOrder = 0;

		// Reads the members of a command point's data node; a missing
		// member leaves an empty name or text, 0 or false.
		void Read(const Ice* aNode);
	};

	// One segment of the tug-of-war frontline (ground line, width 2).
	struct Line
	{
		f32 myFrom[2];
		f32 myTo[2];
		u32 myColor;
	};

	// Null (the point destroyed) when the flag model cannot be made.
	[[nodiscard]] static TVNP_CommandPoint* Create(const TVNP_ModeContext& aContext, const Data& aData, s32 anId);
	~TVNP_CommandPoint();
	TVNP_CommandPoint(const TVNP_CommandPoint&) = delete;
	TVNP_CommandPoint& operator=(const TVNP_CommandPoint&) = delete;

	void ApplyOwnerFlag(s32 aTeam);
	void SetBigFlags(bool aFlag);
	// The owner change with its sounds and texts for the local side.
	void SetOwner(s32 aTeam, bool aPlaySoundsFlag);
	void SetCapturable(bool aFlag);
	void SetActive(bool aFlag);
	// The script's visibility: the perimeter points' active flags only.
	void SetVisible(bool aFlag);
	// Takes the perimeter point over, in frontline order.
	void AddPerimeterPoint(TVNP_PerimeterPoint* aPoint);
	// Recomputes contested and refreshes every perimeter point's marker.
	void UpdatePerimeterPoints();
	TVNP_PerimeterPoint* FindPerimeterPoint(s32 anId) const;
	// Whether aPosition lies on the point or on one of its perimeter points
	// (which becomes highlighted).
	bool HitTest(const QC_Vector3f& aPosition);
	// The per-frame presentation.
	void Update(f32 aFrameTime);

	s32 GetId() const { return myId; }
	s32 GetOwner() const { return myOwner; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	bool IsActive() const { return myActiveFlag; }
	bool IsCapturable() const { return myCapturableFlag; }
	bool IsContested() const { return myContestedFlag; }
	bool IsHighlighted() const { return myHighlightedFlag; }
	bool IsInside() const { return myInsideFlag; }
	bool HasBigFlags() const { return myBigFlagsFlag; }
	PL3D_Rep* GetModel() const { return myModel; }
	const std::string& GetDeploymentAreaMask() const { return myDeploymentAreaMask; }
	s32 GetAssaultCaptureOrder() const { return myAssaultCaptureOrder; }
	const std::u16string& GetUiName() const { return myUiName; }
	s32 GetPerimeterPointCount() const { return myPerimeterPoints.Count(); }
	TVNP_PerimeterPoint* GetPerimeterPoint(s32 anIndex) const { return myPerimeterPoints[anIndex]; }
	// The frontline's segments of the last update (tug of war).
	const std::vector<Line>& GetFrontline() const { return myFrontline; }

	bool myShownFlag = true;
	bool mySoundsEnabledFlag = true;
	bool myHighlightedFlag = false;
	// When the point last became the highlighted one (game seconds).
	f32 myHighlightTime = 0.0f;

private:
	TVNP_CommandPoint(const TVNP_ModeContext& aContext, const Data& aData, s32 anId);
	bool PrivCreateModel(const char* aType);
	s32 PrivAxis() const;
	void PrivComputeFrontlineEnds();
	void PrivPlay(const std::string* aTriple, s32 aSound, bool aSoundFlag) const;
	void PrivPost(const std::u16string& aText, bool aSoundFlag) const;
	u32 PrivOwnerColor(s32 anOwner, bool anAssaultFlag) const;
	void PrivUpdateColors(f32 aFrameTime);
	void PrivUpdateBlinking(f32 aFrameTime);
	void PrivDrawFrontline();
	void PrivOuterLine(const TVNP_PerimeterPoint& aPoint, s32 anEnd, f32 aBound);

	const TVNP_ModeContext& myContext;
	s32 myId;
	QC_GrowingArray<TVNP_PerimeterPoint*> myPerimeterPoints; // owned
	QC_Vector3f myPosition;
	f32 myHitRadiusSquared = 100.0f;
	f32 mySecondRadius = 10.0f;
	std::string mySounds[NUM_SOUND_SETS][3];
	std::u16string myWeCapturedText;
	std::u16string myEnemyCapturedText;
	std::u16string myWeLostText;
	std::u16string myUiName;
	s32 myOwner;
	PL3D_Rep* myModel = nullptr; // owned
	bool myBigFlagsFlag = false;
	bool myInsideFlag = false;
	bool myContestedFlag = false;
	f32 myBlinkTime = 0.0f;
	bool myBlinkPhaseFlag = true;
	f32 myCapturableTime = 0.0f;
	bool myCapturableFlag = false;
	f32 myCapturabilityEndTime = -1000.0f;
	std::string myDeploymentAreaMask;
	bool myActiveFlag = true;
	s32 myAssaultCaptureOrder;
	std::vector<Line> myFrontline;
};

class TVNP_CommandPointContainer
{
public:
	explicit TVNP_CommandPointContainer(const TVNP_ModeContext& aContext);
	~TVNP_CommandPointContainer();
	TVNP_CommandPointContainer(const TVNP_CommandPointContainer&) = delete;
	TVNP_CommandPointContainer& operator=(const TVNP_CommandPointContainer&) = delete;

	// The existing point of that id (unchanged), else a new one; null, with
	// the error "TVNP_CommandPointContainer::Add(): failed to create Command
	// point", when it cannot be made.
	TVNP_CommandPoint* Add(const TVNP_CommandPoint::Data& aData, s32 anId);
	TVNP_CommandPoint* Find(s32 anId) const;
	// The perimeter point of that id among all points; null when none.
	TVNP_PerimeterPoint* FindPerimeterPoint(s32 anId) const;
	// Every point's per-frame presentation, in order (the frame's and the
	// drawing's walk).
	void UpdateAll(f32 aFrameTime);
	// The first point whose position test (TVNP_CommandPoint::HitTest) is
	// positive; the points after it are not tested. Null when none.
	TVNP_CommandPoint* FindAt(const QC_Vector3f& aPosition);
	// The first point whose ground position (x, z) lies within aPointRadius,
	// or one of whose perimeter points lies within aPerimeterRadius; null
	// when none.
	TVNP_CommandPoint* FindNear(f32 anX, f32 aZ, f32 aPointRadius, f32 aPerimeterRadius) const;
	// The perimeter point counts of the active points owned by aTeam (0 for
	// team 0), and of those owned by neither 0 nor aTeam.
	s32 CountTeamPerimeterPoints(s32 aTeam) const;
	s32 CountOtherTeamsPerimeterPoints(s32 aTeam) const;
	// Shows or hides every perimeter point's in-world marker (the points'
	// own active flags are untouched).
	void SetPerimeterPointsActive(bool aFlag);
	// Only aPoint (none: no point) is highlighted, from now on.
	void SetHighlighted(TVNP_CommandPoint* aPoint);
	void SetBigFlags(bool aFlag);
	// Refreshes every point's perimeter points (the local team changed).
	// Always true.
	bool RefreshAll();
	void Clear();
	s32 Count() const { return myPoints.Count(); }
	TVNP_CommandPoint* Get(s32 anIndex) const { return myPoints[anIndex]; }

private:
	const TVNP_ModeContext& myContext;
	QC_GrowingArray<TVNP_CommandPoint*> myPoints; // owned
};
