// What a physics body reports to its owner (the presentation's debris part):
// the interface QP_Listener and its event record. Events are delivered from
// inside QP_Engine::Step on the stepping thread.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class QP_RigidBody;

struct QP_Event
{
	enum Kind : s32
	{
		KIND_ACTIVATED = 1,
		KIND_DEACTIVATED = 2,
		KIND_CONTACT = 3,
		KIND_ENTERED_PHANTOM = 4,
	};

	s32 myKind = 0;
	// Contact: the contact point; phantom: the body's position.
	QC_Vector3f myPosition;
	// Contact: the contact normal; phantom: the body's direction of motion.
	QC_Vector3f myDirection;
	// Contact: the closing speed along the normal; phantom: the body's speed.
	float myValue = 0.0f;
	// Contact: the first colliding body; phantom: the body itself.
	QP_RigidBody* myFirstBody = nullptr;
	// Contact: the second colliding body (a QP_RigidBody); phantom: the
	// QP_AabbPhantom entered.
	void* mySecondObject = nullptr;
};

class QP_Listener
{
public:
	virtual ~QP_Listener() = default;
	virtual void OnEvent(const QP_Event& anEvent) = 0;
};
