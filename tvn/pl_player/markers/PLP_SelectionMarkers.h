// PLP_SelectionMarkers: what the player sees of the selection's orders on
// the ground, and the display values other in-world drawing reads from the
// selection. The unit selection owns one and reads it in its Init from the
// in-game input's settings ("myTangibleUI"):
//   - the feedback markers ("myVisualComponents", TVNP_FeedbackMarkerContainer)
//     with the operations that put them up for the selected squads: move
//     targets (one merged marker per squad, cover targets apart), move
//     directions, cover previews, order queues, denied, tactical-aid and
//     pick-up markers;
//   - the outline around each selected infantry squad: the outer border of
//     the union of its members' circles ("mySelectionMarker"), drawn as
//     terrain-following lines every frame;
//   - the order buoys' models and fade ("myVisualComponents", published for
//     the in-world interface), the experience-level icons
//     ("myVisualExperience"), the generic unit marker prefab, and the request
//     text colour of the strategic map ("myPlayState.myStrategicMap").
//
// The operations take the selected squads that exist (the selection looks
// them up afresh each time). A disabled marker type shows nothing. Owns its
// marker container and the outline's surface instance. Main thread only;
// drawing is queued to the renderer like all in-world drawing.
#pragma once

#include "TVNP_FeedbackMarkerContainer.h"

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PLP_PredefinedSquad;
class QR_SurfaceInstance;
struct PLP_EffectContext;

class PLP_SelectionMarkers
{
public:
	using Squads = std::vector<const PLP_PredefinedSquad*>;
	using Entry = TVNP_FeedbackMarkerContainer::Entry;

	// The buoy settings the in-world interface reads (set by Init).
	struct Buoys
	{
		std::string myOrderBuoy;
		std::string myOrderBuoyDirection;
		std::string myOrderDeniedBouy;
		f32 myBuoyFadeoutTime = 0.0f;
	};
	static const Buoys& GetPublishedBuoys() { return ourBuoys; }

	// One member's circle of an outline.
	struct Circle
	{
		QC_Vector3f myCentre;
		f32 myRadius = 0.0f;
	};
	struct Line
	{
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
	};

	PLP_SelectionMarkers();
	~PLP_SelectionMarkers();
	PLP_SelectionMarkers(const PLP_SelectionMarkers&) = delete;
	PLP_SelectionMarkers& operator=(const PLP_SelectionMarkers&) = delete;

	// aData: the in-game input's settings; aDataRoot: the game data's root,
	// whose "myPlayState.myStrategicMap" must exist. False (logged) when
	// "myVisualComponents", "myVisualExperience" or the strategic map's node
	// is missing or the marker container cannot be made. aContext must
	// outlive the markers.
	[[nodiscard]] bool Init(const Ice* aData, const Ice* aDataRoot, const PLP_EffectContext& aContext);

	// Marker 0 at aPosition, radius 20 (cleared first).
	void ShowMoveMarker(const QC_Vector3f& aPosition);
	// Markers 0 and 1 cleared; marker 4 at aPosition, radius 3.
	void ShowDeniedMarker(const QC_Vector3f& aPosition);
	void ClearMoveMarkers();
	void ClearCoverPreview();
	// Marker 10 at aPosition, radius 3, heading atan2(aDy, aDx).
	void ShowTacticalAidMarker(const QC_Vector3f& aPosition, f32 aDy, f32 aDx);
	// Marker 13 at aPosition, radius 10.
	void ShowPickupSpotMarker(const QC_Vector3f& aPosition);
	// Per squad: its one move target, or its cover targets and one merged
	// marker of the others (mean place, summed radii); markers 1 and 14
	// cleared, marker 0 shows them.
	void ShowMoveTargetMarkers(const Squads& someSquads);
	// Every move target; marker 0 cleared, marker 1 shows them.
	void ShowMoveDirectionMarkers(const Squads& someSquads);
	// The cover targets on marker 14 (marker 1 cleared); nothing while the
	// move marker still shows.
	void ShowCoverPreview(const Squads& someSquads);
	// Marker 0 cleared; one marker 0 per queued order of each squad's first
	// living unit, with its unit type's radius.
	void ShowOrderQueueMarkers(const Squads& someSquads);

	// The outline of each infantry squad, and of one squad.
	void DrawSelectionOutlines(const Squads& someSquads) const;
	void DrawSquadOutline(const PLP_PredefinedSquad& aSquad) const;
	// The outline's lines around the union of someCircles, each sampled at
	// aSegments + 1 points: the visible arcs and the lines that join their
	// ends across the members.
	static void BuildOutline(const std::vector<Circle>& someCircles, u32 aSegments, std::vector<Line>& someLinesOut);
	// The members' circles of aSquad (its units in the table).
	std::vector<Circle> GetSquadCircles(const PLP_PredefinedSquad& aSquad) const;

	TVNP_FeedbackMarkerContainer* GetFeedbackMarkers() const { return myFeedbackMarkers.get(); }
	// The work list of the last list-setting operation.
	const std::vector<Entry>& GetWorkList() const { return myWorkList; }

	// Values as read.
	f32 myBuoyHeight = 0.0f;
	f32 myVisualRadiusMultiplier = 1.0f;
	u32 myNumSegments = 16;
	u32 myColor = 0xFF00FF00u;
	f32 myLineWidth = 0.1f;
	std::string myTexture;
	f32 myMinSize = 0.0f;
	f32 myMaxSize = 0.0f;
	f32 myRelativeSize = 0.0f;
	f32 myOffset = 0.0f;
	f32 myScalingFactor = 0.0f;
	// "myLevel_01" to "myLevel_05", at most 31 characters each.
	std::string myExperienceLevels[5];
	std::string myGenericUnitMarkerPrefab;
	u32 myRequestTextColor = 0xFFFFA0A0u;
	Buoys myBuoys;

private:
	void PrivReadOutline(const Ice* aNode);
	void PrivListMoveTargets(const PLP_PredefinedSquad& aSquad, bool aCoverOnlyFlag);

	static Buoys ourBuoys;

	std::unique_ptr<TVNP_FeedbackMarkerContainer> myFeedbackMarkers;
	std::vector<Entry> myWorkList;
	QR_SurfaceInstance* mySurface = nullptr;
};
