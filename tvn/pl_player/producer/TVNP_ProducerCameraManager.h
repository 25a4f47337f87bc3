// TVNP_ProducerCameraManager: the producer screen's camera array. It fills
// the grid with the cameras of the match: the broadcast picture (pinned to
// the last cell), the strategic map, the stored camera positions as they come
// and go, one camera per command point and one per tactical aid from its
// spawn until 5 s after its end (none for "SPECIAL_ArtilleryMarker"); keeps
// them up to date in its Draw (every frame of the producer's GUI); and turns
// a click on a picture into a move of the main camera (the corner button: an
// orbit around the widget's focus point, or its end).
//
// The producer screen creates it over the whole screen on its first
// activation, sets its minimum cell count to 16 and arranges it; the renderer's
// second-screen pass calls UpdateFrameCaches and DrawCameras (the grid's)
// while the producer GUI is shown. The player hands every spawned tactical
// aid to AddSupportEvent (nothing while no manager exists). One at a time,
// published in GetInstance. Main thread only.
#pragma once

#include "TVNP_ProducerCameraGrid.h"
#include "TVNP_ProducerCameraWidget.h"
#include "TVNP_ProducerSupportEvent.h"

#include <string>
#include <vector>

class PLCO_SupportThing;
class QG_Event;
class TVNP_ProducerSupportCameraWidget;

class TVNP_ProducerCameraManager : public TVNP_ProducerCameraGrid
{
public:
	enum : s32
	{
		NUM_STORED_CAMERAS = 10,
	};

	static TVNP_ProducerCameraManager* GetInstance() { return ourInstance; }

	// The array over x, y, width, height (GUI units) in aParent, with the
	// links of the running view (TVNP_ProducerCameraLinks::MakeFromPlayer)
	// or the ones given.
	TVNP_ProducerCameraManager(s32 anId, f32 anX, f32 aY, f32 aWidth, f32 aHeight, QG_Gui* aParent);
	TVNP_ProducerCameraManager(s32 anId, f32 anX, f32 aY, f32 aWidth, f32 aHeight, QG_Gui* aParent,
		const TVNP_ProducerCameraLinks& aLinks);
	~TVNP_ProducerCameraManager() override;

	// The cameras' update, then the grid's layout.
	void Draw() override;
	// A click (flag 0x800) on one of the array's pictures; false for any
	// other event (it passes on to the GUI).
	bool HandleEvent(QG_Event& anEvent);

	// A spawned tactical aid (the player's "SupportThingSpawnedDelayed"):
	// announced when "Producer.PlayDeploySounds" is on, and queued for a
	// camera with the end time now + the type's marker time to live and
	// marker delay - its initial delay - the delay already elapsed. Nothing
	// without a manager or for a type without a name.
	static void AddSupportEvent(const PLCO_SupportThing& aType, s32 aTeam, const QC_Vector3f& aTarget,
		const QC_Vector3f& aStrikeDirection, const std::u16string& anOwnerName, f32 anElapsed);
	// The same for an event record already made (its end time as given).
	void AddPendingSupportEvent(const TVNP_ProducerSupportEvent& anEvent);

	void UpdateStoredCameras();
	void AddCommandPointCameras();
	void UpdateSupportCameras();

	const std::vector<TVNP_ProducerSupportCameraWidget*>& GetSupportWidgets() const { return mySupportWidgets; }
	TVNP_ProducerCameraWidget* GetStoredCameraWidget(s32 anIndex) const { return myStoredCameraWidgets[anIndex]; }
	size_t GetPendingSupportEventCount() const { return myPendingSupportEvents.size(); }

	// A new widget's creation record in this array.
	TVNP_ProducerCameraWidget::CreateInfo MakeCreateInfo();

private:
	void PrivConstruct();
	// Adds a widget for the event unless a widget shows it already among
	// those ending no later than aBound.
	void PrivOfferSupportEvent(const TVNP_ProducerSupportEvent& anEvent, f32 aBound);
	void PrivAddSupportWidget(const TVNP_ProducerSupportEvent& anEvent);

	f32 myStoredCameraCopies[NUM_STORED_CAMERAS][6] = {};
	TVNP_ProducerCameraWidget* myStoredCameraWidgets[NUM_STORED_CAMERAS] = {};
	std::vector<TVNP_ProducerSupportCameraWidget*> mySupportWidgets;
	bool myCommandPointCamerasAddedFlag = false;
	std::vector<TVNP_ProducerSupportEvent> myPendingSupportEvents;

	static inline TVNP_ProducerCameraManager* ourInstance = nullptr;
};
