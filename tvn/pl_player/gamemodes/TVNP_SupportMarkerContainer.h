// TVNP_SupportMarkerContainer: the tactical aids' markers on the client.
// The preview marker follows the cursor while the user places an aid (turned
// smoothly towards the aiming direction); the ground markers of placed aids
// (own and announced ones) stand until their marker time runs out; warning
// markers hang over enemy aircraft inside an aid's warning radius (the
// lethal colour inside its deviation radius). Over each marker its label:
// the aid's icon, the seconds left and, while highlighted (the pointer on
// the icon) or with the strategic map's aid texts on, who placed what.
//
// Models are generic models of the view's effect container (PLP_UnitEffects,
// which owns them; the container only ends them). Times are game seconds
// (QI_Time), directions unit vectors on the ground. Owned by the player view
// (its UI handler until that exists); main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_SupportThing;
class PLP_GenericModel;
class PLP_UnitEffects;
class QG_GuiDrawer;

class TVNP_SupportMarkerContainer
{
public:
	// What the markers read of the view; every hook may be empty.
	struct Links
	{
		PLP_UnitEffects* myModels = nullptr;
		// The positions of the enemy aircraft (movement class 3 or 4, not of
		// the local team, shown) within aRadius of aCentre.
		std::function<void(const QC_Vector3f& aCentre, f32 aRadius, std::vector<QC_Vector3f>& someTargets)> myAirTargets;
		// The colour of a player slot (the visual configuration's).
		std::function<u32(u32 aPlayer)> myPlayerColor;
		// The local player's slot.
		std::function<u32()> myLocalPlayer;
		// A player slot's name (null: none).
		std::function<const char16_t*(u32 aPlayer)> myPlayerName;
	};
	// What the labels of a frame read: the drawer, a world point in screen
	// fractions (false when it is not on the screen), the camera's place, the
	// pointer (screen fractions), the strategic map with its two aid filters
	// ("FILTER_SHOW_TAS", "FILTER_SHOW_TA_INFO"), and whether the player shows
	// the allied aids' labels near the camera.
	struct TextFrame
	{
		QG_GuiDrawer* myDrawer = nullptr;
		std::function<bool(const QC_Vector3f& aPoint, f32 (&aScreenOut)[2])> myProject;
		QC_Vector3f myCamera;
		f32 myPointer[2] = {-1.0f, -1.0f};
		bool myStrategicMapFlag = false;
		bool myShowAidsFlag = true;
		bool myShowAidInfoFlag = false;
		bool myShowAlliedFlag = false;
		// Where the texts go (empty: the drawer's first font).
		std::function<void(const f32 (&aRect)[4], const std::u16string& aText, u32 aColor)> myPrintText;
	};
	// One marker: its ground model, the markers over aircraft in its
	// warning radius, and its label's state.
	struct Record
	{
		PLP_GenericModel* myModel = nullptr;
		std::vector<PLP_GenericModel*> myAirMarkers;
		f32 myExpiry = 0.0f;
		u32 myPlayer = 0;
		const PLCO_SupportThing* myThing = nullptr;
		f32 myCounter = -1.0f; // seconds shown; -1 counts down to the expiry
		f32 myFadeInStart = -1.0f;
		f32 myFadeOutStart = -1.0f;
		QC_Vector3f myPosition; // the aid's place (the air markers' centre)
		// The label's anchor on the ground: the model's place moved half the
		// target area along the model's heading.
		QC_Vector3f myAnchor;
	};

	static constexpr f32 ourMarkerFade = 0.25f;
	static constexpr f32 ourPreviewFade = 0.1f;
	static constexpr f32 ourAirMarkerFade = 0.2f;
	// A label's highlight fades in and out over this; its name types out at
	// this many characters a second.
	static constexpr f32 ourLabelFade = 0.25f;
	static constexpr f32 ourNameCharactersPerSecond = 100.0f;

	// The container with the placement settings of aDataRoot's
	// "myPlayState.myPlayer.myTangibleUI.mySupportThingPlacement" (the
	// defaults without that node), and the allied aids' display distance of
	// the support weapon database (0 without one).
	TVNP_SupportMarkerContainer(const Links& someLinks, const Ice* aDataRoot);
	~TVNP_SupportMarkerContainer();
	TVNP_SupportMarkerContainer(const TVNP_SupportMarkerContainer&) = delete;
	TVNP_SupportMarkerContainer& operator=(const TVNP_SupportMarkerContainer&) = delete;

	// The preview of aThing at aTarget (moved to aPosition with aMoveFlag),
	// turned towards the aim by at most aFrameTime x the turn speed; the
	// preview's direction into anOutDirection. False (logged) when the
	// preview model cannot be made.
	bool PreviewMarker(const PLCO_SupportThing& aThing, bool aGroundFlag, bool aMoveFlag, const QC_Vector3f& aPosition,
		const QC_Vector3f& aTarget, f32 aFrameTime, QC_Vector3f& anOutDirection);
	// A placed aid's marker; an aid without a ground marker adds nothing
	// (true). False only when the model cannot be made (logged).
	bool AddNewMarker(const PLCO_SupportThing& aThing, u32 aPlayer, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection,
		f32 aTimeToLive, f32 aCounter);
	// The tactical-aid screen's current marker: replaced (it shows its whole
	// marker time without counting down) or removed.
	void ReplaceCurrentMarker(const PLCO_SupportThing& aThing, u32 aPlayer, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	void RemoveCurrentMarker();
	void Show();
	void Hide();
	// Once a frame: the preview goes when nothing was previewed, the air
	// markers follow, expired markers go.
	void Update();
	// Once a frame, where the view draws its texts: the preview's icon and
	// counter, then each marker's icon, counter and name (not while hidden;
	// the markers not while the strategic map hides the aids). Highlighting
	// another player's label shows its model; its end fades it out.
	void DrawTexts(const TextFrame& aFrame);

	s32 Count() const { return s32(myMarkers.size()); }
	const Record& GetAt(s32 anIndex) const { return myMarkers[size_t(anIndex)]; }
	const Record& GetPreview() const { return myPreview; }
	s32 GetCurrent() const { return myCurrent; }
	bool IsShown() const { return myShownFlag; }
	f32 GetPreviewLerpFactor() const { return myPreviewLerpFactor; }
	f32 GetSlowDistance() const { return mySlowDistance; }
	f32 GetStopDistance() const { return myStopDistance; }
	f32 GetAlliedDistanceSquared() const { return myAlliedDistanceSquared; }

private:
	void PrivLoadAlliedDistance();
	void PrivEnd(Record& aRecord, f32 aSeconds);
	void PrivEndModel(PLP_GenericModel*& aModel, f32 aSeconds);
	void PrivUpdateAirMarkers(Record& aRecord);
	void PrivSetVisible(PLP_GenericModel* aModel, bool aVisibleFlag);
	// One label (none without its icon, off the screen or too far).
	void PrivDrawLabel(const TextFrame& aFrame, Record& aRecord, bool aPreviewFlag);

	Links myLinks;
	bool myPreviewingFlag = false;
	bool myShownFlag = true;
	Record myPreview;
	f32 myPreviewLerpFactor = 12.0f;
	f32 mySlowDistance = 0.0f;
	f32 myStopDistance = 0.0f;
	f32 myAlliedDistanceSquared = 0.0f;
	s32 myCurrent = -1;
	bool myPreviewGroundFlag = false;
	QC_Vector3f myPreviewDirection{0.0f, 0.0f, 1.0f};
	std::vector<Record> myMarkers;
	std::vector<u32> myUnknownPrefabs; // name hashes the drawer does not know
};
