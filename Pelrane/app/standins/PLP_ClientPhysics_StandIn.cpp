/*
 * Steps a physics world and hands over its results in two stages: Step copies the body positions
 * into a step list, and ApplyStepResults copies that list into the one the presentation reads. The
 * world is bound to the debris read hold from construction to destruction.
 */
#include "PLP_ClientPhysics_StandIn.h"
#include "PL3D_DebrisWorld.h"
#include "PLP_Physics.h"

#include "QP_Engine.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"

PLP_ClientPhysics_StandIn* PLP_ClientPhysics_StandIn::Create()
{
	if (GetInstance())
		return nullptr;
	auto* physics = new PLP_ClientPhysics_StandIn();
	ourInstance.store(physics, std::memory_order_release);
	return physics;
}

PLP_ClientPhysics_StandIn::PLP_ClientPhysics_StandIn()
	: myWorld(std::make_unique<QP_Engine>(nullptr, true))
{
	// The debris jobs cast rays against the world under its read hold; the
	// step below waits for them.
	PL3D_PhysicsReadHold::Install(myWorld.get(), &PLP_Physics::CastForDebris);
}

PLP_ClientPhysics_StandIn::~PLP_ClientPhysics_StandIn()
{
	// The exchange needs a local copy, since it overwrites its expected value when another object
	// is published.
	PLP_ClientPhysics_StandIn* self = this;
	(void)ourInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
	// Uninstalled before the bodies and the world go, so the hold no longer points at them.
	PL3D_PhysicsReadHold::Install(nullptr, nullptr);
	for (QP_RigidBody* body : myBodies)
	{
		myWorld->Remove(body);
		body->Release();
	}
	myWorld.reset();
}

void PLP_ClientPhysics_StandIn::AddBox(const QC_Vector3f& aPosition)
{
	QP_Shape* shape = QP_Shape::CreateBox(0.5f, 0.5f, 0.5f);
	QP_RigidBodyInfo info;
	info.myShape = shape;
	// Row 3 of the matrix holds the translation.
	info.myTransform.m[3][0] = aPosition.x;
	info.myTransform.m[3][1] = aPosition.y;
	info.myTransform.m[3][2] = aPosition.z;
	info.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_DYNAMIC;
	info.myMass = 1.0f;
	info.myCollisionLayer = 1;
	auto* body = new QP_RigidBody;
	// The list keeps the creator's reference.
	if (body->CreateHavokBody(info))
	{
		myWorld->Insert(body);
		myBodies.push_back(body);
	}
	else
		body->Release();
	shape->Release();
}

void PLP_ClientPhysics_StandIn::Step()
{
	myStepThreadMemory = QP_Engine::GetThreadMemorySize();
	PL3D_PhysicsReadHold::BeginStep();
	myWorld->Step(ourStepTime);
	PL3D_PhysicsReadHold::EndStep();
	// Rebuilt each step in myBodies order, so index 2 is the third box added.
	myStepPositions.clear();
	for (QP_RigidBody* body : myBodies)
		myStepPositions.push_back(body->GetPosition());
	++myStepCount;
}

void PLP_ClientPhysics_StandIn::ApplyStepResults()
{
	// Copied, not swapped, so a repeated call before the next step gives the same positions.
	myAppliedPositions = myStepPositions;
	myAppliedStepCount = myStepCount;
}
