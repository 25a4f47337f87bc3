/*
 * Passes each Send to the file, reporting a refused write as broken.
 */
#include "QN_FileStream.h"

#include "QF_File.h"

QN_ConnectionStatus QN_FileStream::Send(const void* aData, u32 aLength)
{
	if (!aData || aLength == 0)
		return QN_CONN_NODATA;
	return myFile.Write(aData, aLength) ? QN_CONN_OK : QN_CONN_BROKEN;
}
