// QR_PoseBlend: moves a bone (or any transform) smoothly from one pose to
// another over a given time. Two kinds:
//   - matrix to matrix: translation and row lengths blend linearly, the
//     rotation along the shorter arc (normalised quaternion blend);
//   - motion to motion: a cross-fade between two running spline paths, the
//     blended axes made orthonormal again.
// The owner (a model instance's bone state) begins a blend once, evaluates it
// every frame and drops it when Evaluate reports the end. The motions of a
// motion blend are not owned and must outlive it; their myTimeScale is put
// back to its value at the start before each evaluation.
//
// Matrices are row-vector 4 x 4 (rows 0 to 2 the axes, row 3 the
// translation). A blend time of 0 or less ends the blend at once. One thread
// at a time (the render thread).
#pragma once

#include "QC_Quaternion.h"
#include "QC_Types.h"

class QC_Matrix44;
class QR_SplinePath;

class QR_PoseBlend
{
public:
	enum Kind : s32
	{
		KIND_MATRIX = 0,
		KIND_MOTION = 1,
	};

	// Cross-fades from aFrom (at aFromOffset seconds when the blend begins) to
	// aTo (at aToOffset seconds) over aBlendTime seconds of the frame clock.
	void BeginMotionBlend(QR_SplinePath* aFrom, QR_SplinePath* aTo, float aFromOffset, float aToOffset, float aBlendTime);
	// Blends from aFrom to aTarget over aBlendTime seconds of the frame clock.
	void BeginMatrixBlend(const QC_Matrix44& aFrom, const QC_Matrix44& aTarget, float aBlendTime);
	// Writes the blended matrix aElapsed seconds after the start; true when
	// the blend has reached its end.
	bool Evaluate(QC_Matrix44& aMatrixOut, float aElapsed);
	// Evaluate at the frame clock's current game time.
	bool EvaluateNow(QC_Matrix44& aMatrixOut);

	s32 myKind = KIND_MATRIX;
	float myStartPosition[3] = {};
	float myPositionChange[3] = {};
	float myStartScale[3] = {};
	float myScaleChange[3] = {};
	QC_Quaternion myStartRotation;
	QC_Quaternion myTargetRotation;
	float myStartTime = 0.0f;
	// 1 / blend time; infinite for a blend time of 0 or less.
	float myInverseDuration = 1.0f;
	bool myScaledFlag = false;
	QR_SplinePath* myFromMotion = nullptr;
	QR_SplinePath* myToMotion = nullptr;
	float myFromOffset = 0.0f;
	float myToOffset = 0.0f;
	float myFromTimeScale = 1.0f;
	float myToTimeScale = 1.0f;

private:
	void PrivBegin(s32 aKind, float aBlendTime);
	float PrivAmount(float aElapsed) const;
	void PrivEvaluateMatrices(QC_Matrix44& aMatrixOut, float aAmount) const;
	void PrivEvaluateMotions(QC_Matrix44& aMatrixOut, float aElapsed, float aAmount);
};
