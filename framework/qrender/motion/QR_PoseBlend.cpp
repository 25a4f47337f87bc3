/*
 * Moves a transform to a target over a stretch of the frame clock, either between two fixed
 * matrices or between two spline motions that keep running. A Begin call stores the start time,
 * the inverse duration and the inputs of its kind; Evaluate turns elapsed time into the target's
 * share and passes it to the evaluator that myKind selects. Both kinds blend rotation without
 * scale and multiply the row scales back in last, and only when the Begin call set myScaledFlag.
 */
#include "QR_PoseBlend.h"

#include "QC_Math.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QR_SplinePath.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
	float PrivRowLength(const QC_Matrix44& aMatrix, u32 aRow)
	{
		const float* row = aMatrix.m[aRow];
		return QC_Sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
	}

	// Rows 0 to 2 divided by their lengths (a row of length 0 stays).
	void PrivUnscale(QC_Matrix44& aMatrix, const float* aLengths)
	{
		for (u32 row = 0; row < 3; ++row)
			if (aLengths[row] != 0.0f)
				for (u32 column = 0; column < 3; ++column)
					aMatrix.m[row][column] /= aLengths[row];
	}

	void PrivScaleRows(QC_Matrix44& aMatrix, const float* aScales)
	{
		for (u32 row = 0; row < 3; ++row)
			for (u32 column = 0; column < 3; ++column)
				aMatrix.m[row][column] *= aScales[row];
	}

	void PrivCross(const float* aA, const float* aB, float* aOut)
	{
		// The results go through locals so that aOut may be one of the inputs.
		const float x = aA[1] * aB[2] - aA[2] * aB[1];
		const float y = aA[2] * aB[0] - aA[0] * aB[2];
		const float z = aA[0] * aB[1] - aA[1] * aB[0];
		aOut[0] = x;
		aOut[1] = y;
		aOut[2] = z;
	}

	void PrivNormalizeRow(float* aRow)
	{
		const float scale = QC_ApproximateInverseSqrt(aRow[0] * aRow[0] + aRow[1] * aRow[1] + aRow[2] * aRow[2]);
		for (u32 i = 0; i < 3; ++i)
			aRow[i] *= scale;
	}

	// Bits 6 to 8 of the mask are the scale channels; one that changes between keys counts at
	// once. The array starts with scales of 1, so a six-channel path reports no scale.
	bool PrivHasScale(const QR_SplinePath& aPath)
	{
		if (aPath.myAnimatedMask & 0x1C0)
			return true;
		float values[QR_SplinePath::MAX_CHANNELS] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
		aPath.GetStartValues(values);
		return values[6] != 1.0f || values[7] != 1.0f || values[8] != 1.0f;
	}

	// A motion's matrix without scale, and its scale (1 where it has none).
	void PrivMotionMatrix(const QR_SplinePath& aPath, float aTime, QC_Matrix44& aMatrixOut, float* aScaleOut)
	{
		float values[QR_SplinePath::MAX_CHANNELS] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
		aPath.Evaluate(aTime, values);
		// BuildMatrix writes columns 0 to 2 only, so the fourth column has to come from the
		// identity.
		aMatrixOut.SetIdentity();
		QR_SplinePath::BuildMatrix(values, false, aMatrixOut);
		std::memcpy(aScaleOut, values + 6, 3 * sizeof(float));
	}
}

void QR_PoseBlend::PrivBegin(s32 aKind, float aBlendTime)
{
	myKind = aKind;
	myStartTime = QI_Time::ourCurrentTime.load();
	myInverseDuration = aBlendTime > 0.0f ? 1.0f / aBlendTime : std::numeric_limits<float>::infinity();
}

// The share of the target: elapsed / blend time; a blend time of 0 (or one so
// short that its inverse overflows) is over at once.
float QR_PoseBlend::PrivAmount(float aElapsed) const
{
	// Without this test an elapsed time of 0 would give 0 * infinity, which is NaN. In the normal
	// case a blend time of 0.5 has the inverse 2, and 0.125 seconds give a share of 0.25.
	if (!std::isfinite(myInverseDuration))
		return 1.0f;
	return aElapsed * myInverseDuration;
}

void QR_PoseBlend::BeginMotionBlend(QR_SplinePath* aFrom, QR_SplinePath* aTo, float aFromOffset, float aToOffset,
	float aBlendTime)
{
	// Both motions are dereferenced here, so neither may be null.
	PrivBegin(KIND_MOTION, aBlendTime);
	myFromMotion = aFrom;
	myToMotion = aTo;
	myFromOffset = aFromOffset;
	myToOffset = aToOffset;
	myFromTimeScale = aFrom->myTimeScale;
	myToTimeScale = aTo->myTimeScale;
	myScaledFlag = PrivHasScale(*aFrom) || PrivHasScale(*aTo);
}

void QR_PoseBlend::BeginMatrixBlend(const QC_Matrix44& aFrom, const QC_Matrix44& aTarget, float aBlendTime)
{
	PrivBegin(KIND_MATRIX, aBlendTime);
	float targetScale[3];
	myScaledFlag = false;
	for (u32 i = 0; i < 3; ++i)
	{
		myStartPosition[i] = aFrom.m[3][i];
		myPositionChange[i] = aTarget.m[3][i] - aFrom.m[3][i];
		myStartScale[i] = PrivRowLength(aFrom, i);
		targetScale[i] = PrivRowLength(aTarget, i);
		myScaleChange[i] = 0.0f;
		// Row lengths within 0.0001 of 1 count as unscaled, so rounding in a pure rotation does
		// not switch on the scale path.
		if (std::fabs(myStartScale[i] - 1.0f) > 0.0001f || std::fabs(targetScale[i] - 1.0f) > 0.0001f)
			myScaledFlag = true;
	}
	if (!myScaledFlag)
	{
		myStartRotation = QC_Quaternion::FromMatrix(aFrom);
		myTargetRotation = QC_Quaternion::FromMatrix(aTarget);
		return;
	}
	// Example: a row of length 2 going to length 1 has the change -1, so a share of 0.25 gives the
	// length 1.75.
	for (u32 i = 0; i < 3; ++i)
		myScaleChange[i] = targetScale[i] - myStartScale[i];
	QC_Matrix44 from = aFrom;
	QC_Matrix44 target = aTarget;
	// The rows must have unit length before FromMatrix, which expects a pure rotation.
	PrivUnscale(from, myStartScale);
	PrivUnscale(target, targetScale);
	myStartRotation = QC_Quaternion::FromMatrix(from);
	myTargetRotation = QC_Quaternion::FromMatrix(target);
}

bool QR_PoseBlend::EvaluateNow(QC_Matrix44& aMatrixOut)
{
	return Evaluate(aMatrixOut, QI_Time::ourCurrentTime.load() - myStartTime);
}

bool QR_PoseBlend::Evaluate(QC_Matrix44& aMatrixOut, float aElapsed)
{
	const float amount = PrivAmount(aElapsed);
	if (myKind == KIND_MATRIX)
		PrivEvaluateMatrices(aMatrixOut, amount);
	else if (myKind == KIND_MOTION)
		PrivEvaluateMotions(aMatrixOut, aElapsed, amount);
	return amount >= 1.0f;
}

void QR_PoseBlend::PrivEvaluateMatrices(QC_Matrix44& aMatrixOut, float aAmount) const
{
	// At the end the stored target rotation is used directly, so the last pose has no rounding
	// from the blend.
	const bool endFlag = aAmount >= 1.0f;
	const float share = endFlag ? 1.0f : aAmount;
	QC_Quaternion::ToMatrix(endFlag ? myTargetRotation : QC_Quaternion::Nlerp(myStartRotation, myTargetRotation, share),
		aMatrixOut);
	float scales[3];
	for (u32 i = 0; i < 3; ++i)
	{
		aMatrixOut.m[3][i] = myStartPosition[i] + myPositionChange[i] * share;
		scales[i] = myStartScale[i] + myScaleChange[i] * share;
	}
	if (myScaledFlag)
		PrivScaleRows(aMatrixOut, scales);
}

void QR_PoseBlend::PrivEvaluateMotions(QC_Matrix44& aMatrixOut, float aElapsed, float aAmount)
{
	const float share = aAmount < 0.0f ? 0.0f : (aAmount > 1.0f ? 1.0f : aAmount);
	myFromMotion->myTimeScale = myFromTimeScale;
	myToMotion->myTimeScale = myToTimeScale;
	float toScale[3];
	PrivMotionMatrix(*myToMotion, myToOffset + aElapsed, aMatrixOut, toScale);
	float fromScale[3] = {0.0f, 0.0f, 0.0f};
	// At a full share the old motion has no weight and is not evaluated; fromScale then stays 0
	// and adds nothing below.
	if (share < 1.0f)
	{
		QC_Matrix44 from;
		PrivMotionMatrix(*myFromMotion, myFromOffset + aElapsed, from, fromScale);
		for (u32 row = 0; row < 4; ++row)
			for (u32 column = 0; column < 4; ++column)
				aMatrixOut.m[row][column] = aMatrixOut.m[row][column] * share + from.m[row][column] * (1.0f - share);
		// Orthonormal axes again; row 1 keeps its blended direction.
		PrivCross(aMatrixOut.m[0], aMatrixOut.m[1], aMatrixOut.m[2]);
		PrivCross(aMatrixOut.m[1], aMatrixOut.m[2], aMatrixOut.m[0]);
		for (u32 row = 0; row < 3; ++row)
			PrivNormalizeRow(aMatrixOut.m[row]);
	}
	// The normalised rows have lost all length, so the blended scales can only be applied after
	// that step.
	if (!myScaledFlag)
		return;
	float scales[3];
	for (u32 i = 0; i < 3; ++i)
		scales[i] = toScale[i] * share + fromScale[i] * (1.0f - share);
	PrivScaleRows(aMatrixOut, scales);
}
