#include "QP_Kit.h"

btTransform QP_TransformFromMatrix(const QC_Matrix44& aMatrix)
{
	btVector3 row0(aMatrix.m[0][0], aMatrix.m[0][1], aMatrix.m[0][2]);
	btVector3 row1(aMatrix.m[1][0], aMatrix.m[1][1], aMatrix.m[1][2]);
	btVector3 row2(aMatrix.m[2][0], aMatrix.m[2][1], aMatrix.m[2][2]);
	// Gram-Schmidt from row 0; a degenerate rotation becomes the identity.
	if (row0.length2() < 1e-12f || row1.length2() < 1e-12f)
	{
		row0.setValue(1, 0, 0);
		row1.setValue(0, 1, 0);
	}
	row0.normalize();
	row1 -= row0 * row0.dot(row1);
	if (row1.length2() < 1e-12f)
		btPlaneSpace1(row0, row1, row2);
	row1.normalize();
	row2 = row0.cross(row1);
	// Row vectors: row i is the image of axis i, a column of the kit's basis.
	btMatrix3x3 basis(row0.x(), row1.x(), row2.x(), row0.y(), row1.y(), row2.y(), row0.z(), row1.z(), row2.z());
	return btTransform(basis, btVector3(aMatrix.m[3][0], aMatrix.m[3][1], aMatrix.m[3][2]));
}

QC_Matrix44 QP_MatrixFromTransform(const btTransform& aTransform)
{
	QC_Matrix44 matrix;
	const btMatrix3x3& basis = aTransform.getBasis();
	for (int row = 0; row < 3; ++row)
		for (int column = 0; column < 3; ++column)
			matrix.m[row][column] = basis[column][row];
	const btVector3& origin = aTransform.getOrigin();
	matrix.m[3][0] = origin.x();
	matrix.m[3][1] = origin.y();
	matrix.m[3][2] = origin.z();
	return matrix;
}
