// The 4 x 4 world transform of a placed object: the rotation's rows, then
// the position as the translation row (points are row vectors, v' = v * M).
// The units' and the world objects' developer boxes and the bridges'
// variants are drawn or placed with it. Any thread.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QC_Vector3.h"

inline QC_Matrix44 PLP_WorldTransform(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	QC_Matrix44 transform;
	for (s32 row = 0; row < 3; ++row)
	{
		for (s32 column = 0; column < 3; ++column)
			transform.m[row][column] = aRotation.m[row][column];
		transform.m[row][3] = 0.0f;
	}
	transform.m[3][0] = aPosition.x;
	transform.m[3][1] = aPosition.y;
	transform.m[3][2] = aPosition.z;
	transform.m[3][3] = 1.0f;
	return transform;
}
