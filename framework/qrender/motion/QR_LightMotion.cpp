// QR_Light::Animate: a light along its motion envelopes. It lives beside the
// spline paths because the light record's folder (scene) sits below them.
#include "QR_Light.h"

#include "QC_Matrix44.h"
#include "QR_SplinePath.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Channels 0 .. aCount - 1 of aPath at aTime into aValuesOut; the others
	// keep what aValuesOut held. Paths of more channels than aCount give only
	// their first aCount.
	void QR_LightEvaluate(const QR_SplinePath& aPath, float aTime, float* aValuesOut, u32 aCount)
	{
		float values[QR_SplinePath::MAX_CHANNELS] = {};
		if (aPath.myNumChannels == 0 || aPath.myNumChannels > QR_SplinePath::MAX_CHANNELS)
			return;
		aPath.Evaluate(aTime, values);
		std::copy_n(values, std::min(aCount, aPath.myNumChannels), aValuesOut);
	}

	// The rotation rows of heading, pitch and bank, as the paths build them.
	void QR_LightSetRotation(QC_Matrix33& aRotation, float aHeading, float aPitch, float aBank)
	{
		const float values[6] = {0.0f, 0.0f, 0.0f, aHeading, aPitch, aBank};
		QC_Matrix44 matrix;
		QR_SplinePath::BuildMatrix(values, false, matrix);
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				aRotation.m[r][c] = matrix.m[r][c];
	}
}

void QR_Light::Animate(float aTime)
{
	if (myPositionPath != nullptr)
	{
		// Position, heading, pitch, bank.
		float values[6] = {myPosition[0], myPosition[1], myPosition[2], 0.0f, 0.0f, 0.0f};
		QR_LightEvaluate(*myPositionPath, aTime, values, 6);
		std::copy_n(values, 3, myPosition);
		if (myPositionPath->myNumChannels > 4)
		{
			const float heading = values[3];
			const float pitch = values[4];
			myDirection[0] = std::cos(pitch) * std::sin(heading);
			myDirection[1] = -std::sin(pitch);
			myDirection[2] = std::cos(pitch) * std::cos(heading);
			if (myType == QR_LIGHT_PROJECTOR)
				QR_LightSetRotation(myRotation, heading, pitch, values[5]);
		}
	}
	else if (myType == QR_LIGHT_PROJECTOR)
		QR_LightSetRotation(myRotation, mySpin * aTime, 0.0f, 0.0f);
	if (myColorPath != nullptr)
		QR_LightEvaluate(*myColorPath, aTime, myColor, 3);
	if (myRangePath != nullptr)
		QR_LightEvaluate(*myRangePath, aTime, &myRange, 1);
}
