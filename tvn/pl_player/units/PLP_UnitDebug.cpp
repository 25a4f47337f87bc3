// The client units' developer overlay, drawn while the view's debug menu is
// open: squad leaders, the units' collision objects and mover states, the
// crouching circles and the stress levels.
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"

#include "PL3D_Primitives.h"
#include "PL3D_World.h"
#include "PLCO_UnitType.h"
#include "PLP_Mover.h"
#include "PLP_PhysRep.h"
#include "PLP_WorldTransform.h"
#include "QG_GuiDrawer.h"
#include "TVNO_CollisionObject_BB.h"

#include <cstdio>

namespace
{
	// Colours as alpha, red, green, blue.
	constexpr u32 locSquadLeaderColor = 0x7FFF0000u;
	// Alpha 0x3F is about a quarter (63 of 255), half the strength of the leader marker and the
	// crouching circle.
	constexpr u32 locBoxColor = 0x3F00FF7Fu;
	constexpr u32 locSphereColor = 0x3FFF7F00u;
	constexpr u32 locTextColor = 0xFFFF00FFu;
	constexpr u32 locCrouchingColor = 0x7FFFFFFFu;
	constexpr f32 locCrouchingHalfWidth = 0.2f;

	// aText where aPosition stands on the screen, when it stands on it.
	void locPrintAt(QG_GuiDrawer* aDrawer, const PL3D_World* aWorld, const QC_Vector3f& aPosition, const char* aText)
	{
		// Both pointers are optional. Without either one the text is dropped, while the shapes
		// drawn through the primitives still appear.
		if (!aDrawer || !aWorld)
			return;
		const f32 place[3] = { aPosition.x, aPosition.y, aPosition.z };
		f32 screen[2] = { 0.0f, 0.0f };
		f32 depth = 0.0f;
		if (aWorld->WorldToScreen(place, screen, depth) != PL3D_World::SCREEN_ON)
			return;
		// The text box starts at the projected point: a unit at (0.5, 0.4) gets the rectangle 0.5,
		// 0.4, 0.8, 0.45.
		const f32 rect[4] = { screen[0], screen[1], screen[0] + 0.3f, screen[1] + 0.05f };
		aDrawer->PrintTextA(0, rect, aText, locTextColor, false);
	}
}

void PLP_Unit::DrawDebug(const DebugEntries& anEntries, PL3D_Primitives& aPrimitives, QG_GuiDrawer* aDrawer,
	const PL3D_World* aWorld) const
{
	// No entry flag guards the leader marker. Its centre is 2 above the position with radius 1, so
	// it spans heights 1 to 3.
	if (mySquadLeaderFlag)
		aPrimitives.DrawSphere(locSquadLeaderColor, myPosition.x, myPosition.y + 2.0f, myPosition.z, 1.0f, false);
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	// The collision shape's own radius wins over the type's. With neither, the radius is 0 and
	// both the sphere and the crouching circle are left out.
	const f32 radius = shape ? shape->GetRadius() : myUnitType ? myUnitType->GetRadius() : 0.0f;
	if (anEntries.myPhysicsRepFlag)
	{
		if (PLP_PhysRep* physics = GetPhysRep())
			physics->DrawParts(aPrimitives);
	}
	if (anEntries.myVisualRepFlag)
	{
		// Only a BB shape has its half extents drawn, turned with the unit; any other shape, or
		// none, falls back to the sphere.
		if (shape && dynamic_cast<const TVNO_CollisionObject_BB*>(shape))
		{
			aPrimitives.DrawBox(locBoxColor, shape->GetHalfExtents(), PLP_WorldTransform(myPosition, myOrientation), false);
		}
		else if (radius > 0.0f)
			aPrimitives.DrawSphere(locSphereColor, myPosition.x, myPosition.y, myPosition.z, radius, false);
		locPrintAt(aDrawer, aWorld, myPosition, !myMover ? "VM=VM_NOMV" : myMover->IsMoving() ? "VM=VM_MOVE" : "VM=VM_STOP");
	}
	if (anEntries.myCrouchingFlag && radius > 0.0f)
		aPrimitives.DrawGroundCircle(locCrouchingColor, myPosition.x, myPosition.y + 10.0f, myPosition.z, radius,
			locCrouchingHalfWidth, 0);
	if (anEntries.myStressFlag)
	{
		// The fixed text takes 26 characters, leaving 69 for the three numbers and one for the
		// terminator. snprintf cuts anything longer and still terminates it.
		char text[96];
		const f32* stress = myVoiceState.myStress;
		std::snprintf(text, sizeof(text), "SELECT(%.2f), MOVE(%.2f), ATTACK(%.2f)", double(stress[0]), double(stress[1]),
			double(stress[2]));
		locPrintAt(aDrawer, aWorld, myPosition, text);
	}
}

void PLP_UnitContainer::DrawDebug(const PLP_Unit::DebugEntries& anEntries, PL3D_Primitives& aPrimitives,
	QG_GuiDrawer* aDrawer, const PL3D_World* aWorld) const
{
	// Slots can be empty, so each pointer is tested before use.
	for (const PLP_Unit* unit : mySlots)
		if (unit)
			unit->DrawDebug(anEntries, aPrimitives, aDrawer, aWorld);
}
