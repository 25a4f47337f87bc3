// The one world object that stands for all forest of the map. Every object
// grid lists it as a global member, so each segment query through a grid
// also asks whether forest blocks the segment: the four segment tests report
// a hit when the forest is not the asking object, its line-test switch is
// off, the flag word has bit 0 set (a line of sight is asked) and the sight
// line runs through forest on the navigation mesh's ground grid
// (TVNO_NavMeshManager::IsLineOfSightClear answers false). Without a
// navigation mesh nothing blocks. The hit point and normal are not written.
//
// It has no shape, radius or extent, takes no damage and is nobody's.
// Position (0, 0, 0) and identity orientation unless set. Main thread only.
#pragma once

#include "QC_Matrix33.h"
#include "TVNG_GameObject.h"

class TVNG_GameObject_Forest : public TVNG_GameObject
{
public:
	// The flag bit of a segment test that asks for a line of sight.
	static constexpr u32 ourLineOfSightFlag = 1;

	TVNG_GameObject_Forest();
	~TVNG_GameObject_Forest() override = default;

	s32 GetObjectType() const override { return 0; }
	f32 GetRadius() const override { return 0.0f; }
	const QC_Vector3f* GetPosition() const override { return &myPosition; }
	void SetPosition(const QC_Vector3f& aPosition) override { myPosition = aPosition; }
	bool IsSimpleObject() const override { return false; }
	QC_Vector3f GetHalfExtents() const override { return QC_Vector3f(0.0f, 0.0f, 0.0f); }
	const QC_Matrix33* GetOrientation() const override { return &myOrientation; }

	QC_Vector3f GetWorldCentre() const override { return myPosition; }
	bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const override;
	bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TakeDamage(u16, s32, PLCO_IPlayer*, s32, f32, f32, s32, const QC_Vector3f&, const QC_Vector3f&, u32, s32, bool, f32, bool) override
	{
		return true;
	}
	void TakeDirectDamage(s32, u16, s32, const QC_Vector3f&, PLCO_IPlayer*, bool) override {}
	PLCO_IPlayer* GetPlayer() const override { return nullptr; }
	f32 GetHeading() const override { return 0.0f; }

private:
	// The shared answer of the four segment tests.
	bool PrivBlocks(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const;

	QC_Vector3f myPosition;
	QC_Matrix33 myOrientation;
};
