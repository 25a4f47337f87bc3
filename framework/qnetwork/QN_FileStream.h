// A byte sink over a file opened for writing: a message is saved by sending
// it to the stream (the favourites and options files are one message each).
// The caller owns the file and closes it; the stream only writes to it.
#pragma once

#include "QN_IWriteableDataStream.h"

class QF_File;

class QN_FileStream : public QN_IWriteableDataStream
{
public:
	explicit QN_FileStream(QF_File& aFile) : myFile(aFile) {}

	// QN_CONN_OK when written, QN_CONN_NODATA for no bytes, QN_CONN_BROKEN
	// when the file refused them.
	QN_ConnectionStatus Send(const void* aData, u32 aLength) override;
	// As a TCP connection's.
	u32 GetRecommendedBufferSize() override { return 4096; }

private:
	QF_File& myFile;
};
