// An explosion (type code 4): one impulse for every body whose box overlaps
// the cube [centre - radius, centre + radius], once. QP_Engine::Insert queues
// it, the next DoInserts puts its box into the world, and right after the
// following step the engine applies it and lets it go. The caller releases
// its reference after inserting it.
#pragma once

#include "QC_Vector3.h"
#include "QP_Object.h"

class btGhostObject;
class btBoxShape;
class btDiscreteDynamicsWorld;
class QP_Engine;
class QP_RigidBody;

class QP_Explosion : public QP_Object
{
public:
	QP_Explosion(const QC_Vector3f& aCentre, float aRadius, float aStrength, u32 aFilterInfo);

	// The impulse of an explosion at aCentre on one body: a fixed body made
	// fixed until hit turns dynamic first, another fixed body gets nothing; a
	// body at the centre gets nothing. Otherwise a linear impulse of size
	// measure * strength * 2 / (distance + 1) at the body's position, away
	// from the centre (bent a little at random and upwards), and an angular
	// impulse of size measure * strength * 0.1 about a random axis.
	static void ApplyToBody(const QC_Vector3f& aCentre, float aStrength, QP_RigidBody* aBody);

	[[nodiscard]] const QC_Vector3f& GetCentre() const { return myCentre; }
	[[nodiscard]] float GetRadius() const { return myRadius; }
	[[nodiscard]] float GetStrength() const { return myStrength; }
	[[nodiscard]] btGhostObject* GetKitPhantom() const { return myPhantom; }

private:
	friend class QP_Engine;

	~QP_Explosion() override;

	QC_Vector3f myCentre;
	float myRadius;
	float myStrength;
	btBoxShape* myBox;
	btGhostObject* myPhantom;
	// The world the box is in, set by the engine.
	btDiscreteDynamicsWorld* myWorld = nullptr;
};
