// A minimal world object for tests of the object base and the state manager:
// a position and a team that the test sets, answers that nothing checks for
// the other queries. It counts the state changes it saw through its own
// SetState, as a derived class's override would.
#pragma once

#include "QC_Matrix33.h"
#include "TVNO_GameObject.h"

class TVNO_TestGameObject : public TVNO_GameObject
{
public:
	explicit TVNO_TestGameObject(s32 aTeam = 0, const QC_Vector3f& aPosition = QC_Vector3f(0.0f, 0.0f, 0.0f))
		: myPosition(aPosition)
	{
		myTeam = aTeam;
	}

	s32 GetObjectType() const override { return 0; }
	void SetState(TVNO_State* aState, f32 aTransitionTime) override
	{
		TVNO_GameObject::SetState(aState, aTransitionTime);
		++myNumSetStates;
	}
	f32 GetRadius() const override { return 1.0f; }
	const QC_Vector3f* GetPosition() const override { return &myPosition; }
	void SetPosition(const QC_Vector3f& aPosition) override { myPosition = aPosition; }
	bool IsSimpleObject() const override { return true; }
	QC_Vector3f GetHalfExtents() const override { return QC_Vector3f(0.0f, 0.0f, 0.0f); }
	const QC_Matrix33* GetOrientation() const override { return &myOrientation; }

	void SetTeam(s32 aTeam) { myTeam = aTeam; }

	QC_Vector3f myPosition;
	QC_Matrix33 myOrientation;
	s32 myNumSetStates = 0;
};
