#include "TV3D_VerletIntegrator.h"

#include "PL3D_WindHooks.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QR_View.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletWire.h"
#include "TV3D_VerletWireDesc.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locMaxForce = 200.0f;
	constexpr f32 locAnchorTolerance = 0.01f;
	constexpr f32 locRestTolerance = 0.000001f; // squared movement of a resting point
	constexpr f32 locMaxSpan2 = 40000.0f; // 200 units
	constexpr s32 locSettleSteps = 4;
	constexpr s32 locOverstretchFindings = 4;
	constexpr s32 locUsedPushes = 3;

	const char* const locInsertWire = "TV3D_VerletIntegrator::InsertWire";

	bool locPositiveFinite(f32 aValue)
	{
		return std::isfinite(aValue) && aValue > 0.0f;
	}

	// The constraint's length estimated from its rest length, without a
	// square root.
	f32 locEstimatedLength(f32 aRest, f32 aDistance2)
	{
		return aRest - (aRest * aRest - aDistance2) / (2.0f * aRest);
	}
}

TV3D_VerletIntegrator::TV3D_VerletIntegrator()
	: myGravity(0.0f, GRAVITY_Y, 0.0f), myDefaultRenderer(new DebugLineRenderer())
{
}

TV3D_VerletIntegrator::~TV3D_VerletIntegrator()
{
	for (TV3D_VerletWire* wire : myWires)
		delete wire;
	delete myDefaultRenderer;
}

TV3D_VerletWire* TV3D_VerletIntegrator::GetWire(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < s32(myWires.size()) ? myWires[size_t(anIndex)] : nullptr;
}

s32 TV3D_VerletIntegrator::GetWireCount() const
{
	return s32(std::count_if(myWires.begin(), myWires.end(), [](const TV3D_VerletWire* aWire) { return aWire != nullptr; }));
}

s32 TV3D_VerletIntegrator::AllocWire(TV3D_VerletRenderer* aRenderer)
{
	TV3D_VerletWire* wire = new TV3D_VerletWire(this, aRenderer);
	for (size_t i = 0; i < myWires.size(); ++i)
	{
		if (!myWires[i])
		{
			myWires[i] = wire;
			return s32(i);
		}
	}
	myWires.push_back(wire);
	return s32(myWires.size()) - 1;
}

void TV3D_VerletIntegrator::PrivDeleteWire(s32 anIndex)
{
	delete myWires[size_t(anIndex)];
	myWires[size_t(anIndex)] = nullptr;
}

void TV3D_VerletIntegrator::RemoveUnownedWires()
{
	for (s32 i = 0; i < s32(myWires.size()); ++i)
		if (myWires[size_t(i)] && !myWires[size_t(i)]->myOwnerProp)
			PrivDeleteWire(i);
}

s32 TV3D_VerletIntegrator::InsertWire(TV3D_VerletWireDesc& aDescription)
{
	// 1.
	const s32 n = aDescription.GetPointCount();
	if (n < 2 || s32(aDescription.myMasses.size()) != n)
	{
		QC_ERROR("%s: refused a wire of %d points", locInsertWire, n);
		return -1;
	}
	const f32 segment = aDescription.mySegmentLength;
	const f32 stiffness = aDescription.myStiffness;
	// A segment of 0 or less would lay points without end, a stiffness of 0
	// would make the rest lengths infinite.
	if (!locPositiveFinite(segment) || !locPositiveFinite(stiffness))
	{
		QC_ERROR("%s: refused a wire with segment length %f and stiffness %f", locInsertWire, segment, stiffness);
		return -1;
	}
	const std::vector<QC_Vector3f>& given = aDescription.myPoints;
	f64 total = f64(n);
	for (s32 k = 1; k < n; ++k)
	{
		const f64 m = std::nearbyint(f64((given[size_t(k)] - given[size_t(k - 1)]).Length()) / f64(segment));
		total += std::max(m - 1.0, 0.0);
	}
	if (!(total <= f64(MAX_WIRE_POINTS)))
	{
		QC_ERROR("%s: refused a wire of %.0f points (at most %d)", locInsertWire, total, MAX_WIRE_POINTS);
		return -1;
	}
	// 2.
	const s32 index = AllocWire(aDescription.myRenderer);
	TV3D_VerletWire& wire = *myWires[size_t(index)];
	wire.Reserve(s32(total));
	auto takeAttachment = [&aDescription, &wire](s32 aGiven) {
		if (aGiven >= s32(aDescription.myAttachments.size()) || !aDescription.myAttachments[size_t(aGiven)])
			return;
		TV3D_VerletPoint& point = wire.myPoints.back();
		point.myAttachment = aDescription.myAttachments[size_t(aGiven)];
		point.myAttachment->myLastAppliedPosition = point.myPosition;
		aDescription.myAttachments[size_t(aGiven)] = nullptr;
	};
	// 3.
	const TV3D_VerletAttachment* firstAttachment = aDescription.myAttachments.empty() ? nullptr : aDescription.myAttachments[0];
	const TV3D_VerletAttachment* lastAttachment =
		s32(aDescription.myAttachments.size()) >= n ? aDescription.myAttachments[size_t(n - 1)] : nullptr;
	const std::string firstProp = firstAttachment ? firstAttachment->myPropName : "?";
	const std::string lastProp = lastAttachment ? lastAttachment->myPropName : "?";
	wire.AddPoint(given[0], aDescription.myMasses[0]);
	takeAttachment(0);
	// 4.
	bool dipsFlag = false;
	for (s32 k = 1; k < n; ++k)
	{
		const QC_Vector3f& from = given[size_t(k - 1)];
		const QC_Vector3f& to = given[size_t(k)];
		const f32 d = (to - from).Length();
		const s32 m = s32(std::nearbyint(d / segment));
		const s32 interior = std::max(m - 1, 0);
		const f32 sag = std::sqrt(f32(interior + 2) * aDescription.myInteriorMass) * (1.5f - stiffness) * 0.025f * d;
		for (s32 j = 0; j < interior; ++j)
		{
			const f32 t = f32(j + 1) / f32(interior + 1);
			const s32 p = wire.AddPoint(from + (to - from) * t, aDescription.myInteriorMass);
			TV3D_VerletPoint& point = wire.myPoints[size_t(p)];
			const f32 u = std::fabs(f32(interior + 1) * 0.5f - f32(j + 1)) / f32(interior + 1);
			point.myPreviousPosition.y -= (1.0f - 4.0f * u * u) * sag;
			if (myCollisionHeight && myGroundHeight
				&& myGroundHeight(point.myPosition.x, point.myPosition.z) > point.myPreviousPosition.y)
				dipsFlag = true;
		}
		wire.AddPoint(to, aDescription.myMasses[size_t(k)]);
		takeAttachment(k);
	}
	// 5.
	if (dipsFlag)
	{
		const QC_Vector3f& a = given[0];
		const QC_Vector3f& b = given[size_t(n - 1)];
		QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, __FILE__, locInsertWire, __LINE__)(
			"Wire dipping into ground detected! End point positions (%f, %f, %f) and (%f, %f, %f), end point props %s and %s",
			a.x, a.y, a.z, b.x, b.y, b.z, firstProp.c_str(), lastProp.c_str());
		wire.myEnabledFlag = false;
	}
	// 6.
	const s32 p = s32(wire.myPoints.size());
	const s32 h = (p - 1) / 2;
	for (s32 q = 0; q + 1 < p; ++q)
	{
		const f32 d = (wire.myPoints[size_t(q + 1)].myPosition - wire.myPoints[size_t(q)].myPosition).Length();
		const f32 rest = std::max(d, 0.001f) / stiffness;
		f32 taper = 1.0f;
		if (h != 0)
			taper = q < h ? 1.0f - 0.2f * f32(q) / f32(h) : 1.0f - 0.2f * f32(p - q) / f32(h);
		wire.AddConstraint(q, q + 1, rest, aDescription.myElasticLimit * taper);
	}
	// 7.
	for (TV3D_VerletPoint& point : wire.myPoints)
		point.myPosition = point.myPreviousPosition;
	// 8.
	wire.myMaterial = aDescription.myMaterial;
	wire.myOwnerProp = aDescription.myOwnerProp;
	wire.myUserWord = aDescription.myUserWord;
	const TV3D_VerletPoint& first = wire.myPoints.front();
	const TV3D_VerletPoint& last = wire.myPoints.back();
	wire.myGroundTestFlag = first.myInverseMass != 0.0f || last.myInverseMass != 0.0f;
	wire.myRadius = 0.8f * (first.myPosition - last.myPosition).Length();
	wire.myCentre = (first.myPosition + last.myPosition) * 0.5f;
	wire.myRendererFlag = !aDescription.myFlag;
	return index;
}

void TV3D_VerletIntegrator::Update()
{
	UpdateBy(QI_Time::ourElapsedTime.load());
}

void TV3D_VerletIntegrator::UpdateBy(f32 anElapsed)
{
	// 1.
	if (!(anElapsed >= 0.00001f))
		return;
	// 2.
	const f32 a = std::min(anElapsed, 0.05f) * 50.0f + myAccumulator;
	const s32 steps = s32(a);
	myAccumulator = a - f32(steps);
	myStep = STEP;
	myGravity.y = GRAVITY_Y;
	const bool wakeFlag = (ourWakeCounter & 1) != 0;
	const QC_Vector3f* camera = nullptr;
	QC_Vector3f cameraPosition;
	if (myView)
	{
		const f32* eye = myView->myCamera.myWorldMatrix.m[3];
		cameraPosition = QC_Vector3f(eye[0], eye[1], eye[2]);
		camera = &cameraPosition;
	}
	// 3.
	bool deadFlag = false;
	for (TV3D_VerletWire* wire : myWires)
	{
		if (!wire || !wire->myEnabledFlag)
			continue;
		if (wire->myConstraints.empty())
		{
			deadFlag = true;
			wire->myAwakeFlag = false;
			continue;
		}
		if (!wire->myRenderer)
		{
			if (camera && (wire->myCentre - *camera).Length2() > wire->myRadius * wire->myRadius + 90000.0f)
			{
				wire->myChangedFlag = true;
				continue;
			}
		}
		else if (wire->myVisibility < 0)
			continue;
		const bool changedFlag = wire->myChangedFlag;
		for (s32 s = 0; s < steps; ++s)
		{
			const bool forcedFlag = ApplyForces(*wire);
			if (forcedFlag || wire->myAwakeFlag || changedFlag || wakeFlag)
			{
				wire->myAwakeFlag = true;
				Integrate(*wire);
				Relax(*wire);
			}
		}
		wire->myChangedFlag = false;
	}
	// 4.
	if (deadFlag)
		for (s32 i = s32(myWires.size()) - 1; i >= 0; --i)
			if (myWires[size_t(i)] && myWires[size_t(i)]->myConstraints.empty())
				PrivDeleteWire(i);
	// 5.
	myPushes.clear();
	myView = nullptr;
	if (ourWakeCounter != 0)
		--ourWakeCounter;
}

bool TV3D_VerletIntegrator::ApplyForces(TV3D_VerletWire& aWire)
{
	// 1.
	QC_Vector3f wind;
	if (PL3D_WindHooks::ourHasWind && PL3D_WindHooks::ourHasWind(aWire.myCentre.x, aWire.myCentre.y, aWire.myCentre.z)
		&& PL3D_WindHooks::ourWind)
		wind = PL3D_WindHooks::ourWind();
	// 2.
	const s32 firstPush = s32(myPushes.size()) > locUsedPushes ? s32(myPushes.size()) - locUsedPushes : 0;
	// 3.
	f32 largest = 0.0f;
	for (TV3D_VerletPoint& point : aWire.myPoints)
	{
		const QC_Vector3f weight = myGravity * point.myMass;
		QC_Vector3f force = weight;
		for (s32 i = firstPush; i < s32(myPushes.size()); ++i)
		{
			const TV3D_VerletPush& push = myPushes[size_t(i)];
			const QC_Vector3f dv = point.myPosition - push.myCentre;
			const f32 distance2 = dv.Length2();
			if (push.myRadius * push.myRadius > distance2)
			{
				const f32 distance = std::sqrt(distance2);
				force += dv * ((push.myStrength - distance * push.myFalloff * push.myStrength) / std::sqrt(distance2 + 1e-30f));
			}
		}
		force += wind;
		const f32 outside = (force - weight).Length();
		largest = std::max(largest, outside);
		if (outside > locMaxForce)
			force *= locMaxForce / outside;
		point.myForce = force;
		if (point.myAttachment)
		{
			QC_Vector3f bone;
			if (point.myAttachment->GetBonePosition(bone)
				&& (bone - point.myAttachment->myLastAppliedPosition).Length() >= locAnchorTolerance)
			{
				aWire.myGroundTestFlag = true;
				largest = 1.01f;
			}
		}
	}
	// 4.
	return largest > 0.01f;
}

void TV3D_VerletIntegrator::Integrate(TV3D_VerletWire& aWire) const
{
	const f32 step2 = myStep * myStep;
	for (TV3D_VerletPoint& point : aWire.myPoints)
	{
		const QC_Vector3f next = point.myPosition + (point.myPosition - point.myPreviousPosition) * 0.99f + point.myForce * step2;
		point.myPreviousPosition = point.myPosition;
		point.myPosition = next;
	}
}

QC_Vector3f TV3D_VerletIntegrator::PrivAnchorPosition(TV3D_VerletAttachment& anAttachment)
{
	QC_Vector3f bone;
	if (!anAttachment.GetBonePosition(bone))
		return anAttachment.myLastAppliedPosition;
	bone.y = std::clamp(bone.y, 0.0f, 256.0f);
	anAttachment.myLastAppliedPosition = bone;
	return bone;
}

void TV3D_VerletIntegrator::Relax(TV3D_VerletWire& aWire)
{
	if (aWire.myConstraints.empty() || aWire.myPoints.empty())
		return;
	std::vector<TV3D_VerletPoint>& points = aWire.myPoints;
	// 1.
	if (myCollisionHeight && aWire.myGroundTestFlag)
	{
		for (s32 c = 0; c < s32(aWire.myConstraints.size()); ++c)
		{
			const TV3D_VerletConstraint& constraint = aWire.myConstraints[size_t(c)];
			TV3D_VerletPoint& a = points[size_t(constraint.myPointA)];
			TV3D_VerletPoint& b = points[size_t(constraint.myPointB)];
			const f32 ground = myCollisionHeight(a.myPosition.x, a.myPosition.z) + 0.01f;
			for (s32 end = 0; end < 2; ++end)
			{
				TV3D_VerletPoint& point = end == 0 ? a : b;
				if (ground <= point.myPosition.y)
					continue;
				point.myPosition.x = point.myPreviousPosition.x + 0.9f * (point.myPosition.x - point.myPreviousPosition.x);
				point.myPosition.z = point.myPreviousPosition.z + 0.9f * (point.myPosition.z - point.myPreviousPosition.z);
				point.myPosition.y = ground;
				if (end == 0 && aWire.myContactEnergy != 0.0f && aWire.myRenderer)
					aWire.myRenderer->OnGroundContact(aWire, constraint.myPointA);
			}
		}
	}
	// 2.
	for (s32 iteration = 0; iteration < 4; ++iteration)
	{
		for (s32 c = 0; c < s32(aWire.myConstraints.size()); ++c)
		{
			const TV3D_VerletConstraint& constraint = aWire.myConstraints[size_t(c)];
			const f32 rest = constraint.myRestLength;
			if (std::fabs(rest) <= 0.00001f)
				continue;
			TV3D_VerletPoint& a = points[size_t(constraint.myPointA)];
			TV3D_VerletPoint& b = points[size_t(constraint.myPointB)];
			const QC_Vector3f dv = b.myPosition - a.myPosition;
			const f32 estimate = locEstimatedLength(rest, dv.Length2());
			const f32 k = (estimate - rest) / ((a.myInverseMass + b.myInverseMass) * estimate + 0.00001f);
			for (s32 end = 0; end < 2; ++end)
			{
				TV3D_VerletPoint& point = end == 0 ? a : b;
				if (point.myAttachment && point.myAttachment->myModel)
					point.myPosition = PrivAnchorPosition(*point.myAttachment);
				else if (point.myInverseMass > 0.0f)
					point.myPosition += dv * (k * point.myInverseMass * (end == 0 ? 1.0f : -1.0f));
				else
					point.myPosition = point.myPreviousPosition;
			}
		}
	}
	// 3.
	bool stillFlag = true;
	for (s32 i = 0; i < s32(aWire.myConstraints.size()); ++i)
	{
		if (stillFlag && i < s32(points.size())
			&& (points[size_t(i)].myPosition - points[size_t(i)].myPreviousPosition).Length2() > locRestTolerance)
			stillFlag = false;
		const TV3D_VerletConstraint& constraint = aWire.myConstraints[size_t(i)];
		const QC_Vector3f dv = points[size_t(constraint.myPointB)].myPosition - points[size_t(constraint.myPointA)].myPosition;
		const f32 distance2 = dv.Length2();
		if (distance2 > locMaxSpan2)
		{
			aWire.myConstraints.clear();
			return;
		}
		const f32 rest = constraint.myRestLength;
		const f32 estimate = locEstimatedLength(rest, distance2);
		const f32 ratio = estimate / rest;
		if (0.5f * ratio * ratio > constraint.myElasticLimit && ++aWire.myOverstretchCount > locOverstretchFindings)
		{
			BreakConstraint(aWire, i);
			return;
		}
		if (estimate > 2.0f * rest)
		{
			BreakConstraint(aWire, i);
			return;
		}
	}
	// 4.
	if (stillFlag)
	{
		if (++aWire.mySettleCount >= locSettleSteps)
		{
			aWire.myAwakeFlag = false;
			aWire.mySettleCount = 0;
		}
	}
	else
		aWire.mySettleCount = 0;
}

void TV3D_VerletIntegrator::BreakConstraint(TV3D_VerletWire& aWire, s32 aConstraint)
{
	if (aConstraint < 0 || aConstraint >= s32(aWire.myConstraints.size()))
		return;
	const TV3D_VerletConstraint constraint = aWire.myConstraints[size_t(aConstraint)];
	// 1.
	if (aWire.myRenderer)
		aWire.myRenderer->OnConstraintBroken(aWire, constraint.myPointA);
	// 2.
	for (s32 index : {constraint.myPointA, constraint.myPointB})
	{
		TV3D_VerletPoint& point = aWire.myPoints[size_t(index)];
		bool releaseFlag = std::fabs(point.myMass) < TV3D_VerletWire::PINNED_MASS;
		if (point.myAttachment)
		{
			point.myPosition = PrivAnchorPosition(*point.myAttachment);
			releaseFlag = true;
			delete point.myAttachment;
			point.myAttachment = nullptr;
		}
		if (releaseFlag)
			TV3D_VerletWire::SetMass(point, TV3D_VerletWire::RELEASED_MASS);
	}
	// 3.
	aWire.myConstraints.erase(aWire.myConstraints.begin() + aConstraint);
	// 4.
	aWire.myChangedFlag = true;
	aWire.myGroundTestFlag = true;
}

void TV3D_VerletIntegrator::Render()
{
	TV3D_VerletRenderer* current = nullptr;
	for (TV3D_VerletWire* wire : myWires)
	{
		if (!wire || wire->myConstraints.empty())
			continue;
		if (wire->myRenderer && wire->myRenderer->GetVisibility(*wire) < 0)
			continue;
		if (wire->myRenderer != current)
		{
			if (current)
				current->EndBatch();
			current = wire->myRenderer;
			if (current)
				current->BeginBatch();
		}
		(void)(wire->myRenderer ? wire->myRenderer : myDefaultRenderer)->DrawWire(*wire);
	}
	if (current)
		current->EndBatch();
}

s32 TV3D_VerletIntegrator::DebugLineRenderer::DrawWire(TV3D_VerletWire& aWire)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return 0;
	u32 odd = 0xFFFF0000u, even = 0xFF00FF00u;
	if (!aWire.myEnabledFlag)
	{
		odd = 0xFF007FFFu;
		even = 0xFFFF7F00u;
	}
	else if (!aWire.myAwakeFlag)
	{
		odd = 0xFF0000FFu;
		even = 0xFF0000DFu;
	}
	for (s32 c = 0; c < s32(aWire.myConstraints.size()); ++c)
	{
		const TV3D_VerletConstraint& constraint = aWire.myConstraints[size_t(c)];
		const TV3D_VerletPoint& a = aWire.myPoints[size_t(constraint.myPointA)];
		const TV3D_VerletPoint& b = aWire.myPoints[size_t(constraint.myPointB)];
		const u32 color = a.myAttachment || b.myAttachment ? 0xFFFF00FFu : ((c & 1) != 0 ? odd : even);
		renderer->AddLine(a.myPosition, b.myPosition, color, color);
	}
	renderer->RenderLines(nullptr);
	return 0;
}
