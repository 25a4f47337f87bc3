// 4 x 4 float matrix for transforms, a plain value type, identity when
// constructed; also the base of the particle emitters. Stored as four rows of
// four floats, no alignment required. A point or direction is a row vector
// multiplied from the left (v' = v * M), so row 3 holds the translation.
// Products are summed in a fixed order (from the last term to the first) so
// that host, client and replay compute the same floats. Any thread.
#pragma once

#include "QC_Types.h"

class QC_Matrix44
{
public:
	QC_Matrix44() { SetIdentity(); }
	void SetIdentity();
	bool operator==(const QC_Matrix44& aOther) const;

	// aOut = aVector * this, each component summed as
	// ((w * row3 + z * row2) + y * row1) + x * row0. aOut may be aVector.
	void MultiplyVector4(const float (&aVector)[4], float (&aOut)[4]) const;

	// aOut = aA * aB: element (i, c) is
	// ((aA[i][3] * aB[3][c] + aA[i][2] * aB[2][c]) + aA[i][1] * aB[1][c]) + aA[i][0] * aB[0][c].
	// aOut may be aA or aB.
	static void Multiply(QC_Matrix44& aOut, const QC_Matrix44& aA, const QC_Matrix44& aB);

	// aCount identity matrices in one block from QC_AllocateForOwner (the
	// calling thread's arena when aOwner lives in temporary memory, else the
	// heap). The caller releases the block with QC_TempFree. Null when aCount
	// is not positive.
	[[nodiscard]] static QC_Matrix44* NewArray(const void* aOwner, s32 aCount);

	float m[4][4];
};

static_assert(sizeof(QC_Matrix44) == 64, "sixteen packed floats");

// Writes two consecutive identity matrices at aMatrices.
void QC_InitTwoIdentityMatrices(QC_Matrix44* aMatrices);
