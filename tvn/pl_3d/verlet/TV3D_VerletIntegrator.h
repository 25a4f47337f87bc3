// TV3D_VerletIntegrator: every verlet wire of the map (cables between props,
// the props' own wires), integrated with position verlet at a fixed 50 Hz,
// at most three steps a frame. The world makes one while it loads, installs
// its two height hooks, and while "PL3DRenderVerlet" is on gives it the
// camera and calls Update once a frame ("Update verlet cloth") and Render in
// its "Render verlet cloth" pass. Wires are drawn by their renderers
// (TV3D_VerletRenderer); a wire without one by the integrator's own
// DebugLineRenderer. Wind comes from the world's wind hooks (PL3D_WindHooks),
// explosions arrive as pushes (AddPush).
//
// Refused wires (-1 from InsertWire, one error line): fewer than two points,
// a segment length or stiffness that is not a positive finite number, or
// more points than MAX_WIRE_POINTS. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TV3D_VerletRenderer.h"

#include <vector>

class QR_View;
class TV3D_VerletWire;
struct TV3D_VerletAttachment;
struct TV3D_VerletWireDesc;

struct TV3D_VerletPush
{
	QC_Vector3f myCentre;
	f32 myRadius = 0.0f;
	f32 myFalloff = 0.0f; // 1 / radius
	f32 myStrength = 0.0f;
};

class TV3D_VerletIntegrator
{
public:
	typedef f32 (*HeightFunction)(f32 anX, f32 aZ);

	// Draws each constraint as a coloured line through the renderer's debug
	// lines (red and green awake, blue asleep, azure and orange disabled,
	// magenta at an anchored point).
	class DebugLineRenderer : public TV3D_VerletRenderer
	{
	public:
		void BeginBatch() override {}
		void EndBatch() override {}
		s32 DrawWire(TV3D_VerletWire& aWire) override;
		void OnConstraintBroken(TV3D_VerletWire&, s32) override {}
		void OnGroundContact(TV3D_VerletWire&, s32) override {}
		s8 GetVisibility(TV3D_VerletWire&) override { return 0; }
	};

	static constexpr s32 MAX_WIRE_POINTS = 2048;
	static constexpr f32 STEP = 0.02f;
	static constexpr f32 GRAVITY_Y = -9.82f;

	// Set to 6 by the props each time one is placed again on the ground or
	// water; every update that runs counts it down, and in its odd updates
	// every wire not skipped is simulated in every step.
	static inline s32 ourWakeCounter = 0;

	TV3D_VerletIntegrator();
	~TV3D_VerletIntegrator();
	TV3D_VerletIntegrator(const TV3D_VerletIntegrator&) = delete;
	TV3D_VerletIntegrator& operator=(const TV3D_VerletIntegrator&) = delete;

	// The surface no point sinks under, and the terrain for the insertion's
	// test of wires laid through the ground (both may be null).
	void SetCollisionHeightHook(HeightFunction aHook) { myCollisionHeight = aHook; }
	void SetGroundHeightHook(HeightFunction aHook) { myGroundHeight = aHook; }
	// The camera of the next update (cleared by it).
	void SetView(const QR_View* aView) { myView = aView; }

	// A wire from the description; its index, or -1 (refused, logged).
	s32 InsertWire(TV3D_VerletWireDesc& aDescription);
	// A new wire in the first free slot (or appended); its index.
	s32 AllocWire(TV3D_VerletRenderer* aRenderer);
	void AddPush(const TV3D_VerletPush& aPush) { myPushes.push_back(aPush); }
	// Once a frame, on the frame clock's elapsed time.
	void Update();
	// Advances by anElapsed seconds (Update's body).
	void UpdateBy(f32 anElapsed);
	void Render();
	// Deletes every wire without an owner prop.
	void RemoveUnownedWires();

	// One step's parts, for one wire.
	bool ApplyForces(TV3D_VerletWire& aWire);
	void Integrate(TV3D_VerletWire& aWire) const;
	void Relax(TV3D_VerletWire& aWire);
	void BreakConstraint(TV3D_VerletWire& aWire, s32 aConstraint);

	s32 GetWireSlotCount() const { return s32(myWires.size()); }
	// The wires in the table (free slots left out).
	s32 GetWireCount() const;
	// Null for a free slot or an index outside the table.
	TV3D_VerletWire* GetWire(s32 anIndex) const;
	s32 GetPushCount() const { return s32(myPushes.size()); }
	f32 GetStep() const { return myStep; }
	f32 GetAccumulator() const { return myAccumulator; }
	const QR_View* GetView() const { return myView; }
	TV3D_VerletRenderer* GetDefaultRenderer() const { return myDefaultRenderer; }

private:
	void PrivDeleteWire(s32 anIndex);
	// Where point aPoint's anchor puts it: its bone, y clamped to 0 .. 256,
	// or the last applied position when the bone cannot be read.
	static QC_Vector3f PrivAnchorPosition(TV3D_VerletAttachment& anAttachment);

	std::vector<TV3D_VerletWire*> myWires; // owned; null: a free slot
	std::vector<TV3D_VerletPush> myPushes;
	QC_Vector3f myGravity;
	f32 myStep = 0.005f;
	f32 myAccumulator = 0.0f;
	const QR_View* myView = nullptr;
	TV3D_VerletRenderer* myDefaultRenderer; // owned
	HeightFunction myCollisionHeight = nullptr;
	HeightFunction myGroundHeight = nullptr;
};
