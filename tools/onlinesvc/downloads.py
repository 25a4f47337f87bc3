"""Downloads on the web host's port: the offered maps, the content terms, the
patch list, the patches and their sponsor files, and the banner pictures.
Each is a file the test names (its bytes, or a file of the test's own),
answered with byte ranges ("Range: bytes=N-" gives 206 from N), so that a
client can resume; a file can be made to stop part way (a cut transfer) or to
ignore ranges.

    {"op": "download_file", "path": "/maps/harbor.sdf", "hex": h}
        a file (or "file": a path on disk, "text": t as UTF-8); "cut": n
        sends n body bytes of the next answer, then holds the connection
        open without sending more until the client goes (once); "ignore_range":
        true answers 200 with the whole file whatever the range
    {"op": "download_requests"}   -> "requests": "path@offset" of every
                                     request for a file with the offset it
                                     asked for, in order (space-separated)

Registered on the web host (web.py) when it is installed.
"""

import asyncio
import re


class Downloads:
    def __init__(self, service):
        self.service = service
        self.files = {}     # path -> {"body": bytes, "cut": n or None, "ignore_range": bool}
        self.requests = []

    def respond(self, path, headers, reader, writer):
        entry = self.files.get(path)
        if entry is None:
            return None
        return self.answer(path, entry, headers, reader, writer)

    async def answer(self, path, entry, headers, reader, writer):
        body = entry["body"]
        match = re.match(r"bytes=(\d+)-", headers.get("range", ""))
        asked = int(match.group(1)) if match else 0
        start = 0 if entry["ignore_range"] else asked
        self.requests.append("%s@%d" % (path, asked))
        if start > len(body):
            writer.write(b"HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            await writer.drain()
            writer.close()
            return
        part = body[start:]
        if start:
            head = ("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes %d-%d/%d\r\n"
                    % (start, len(body) - 1, len(body)))
        else:
            head = "HTTP/1.1 200 OK\r\n"
        head += "Content-Length: %d\r\nAccept-Ranges: bytes\r\nConnection: close\r\n\r\n" % len(part)
        cut = entry["cut"]
        entry["cut"] = None
        writer.write(head.encode() + (part if cut is None else part[:cut]))
        await writer.drain()
        if cut is not None:
            # Held open, sending nothing more, until the client goes.
            try:
                await asyncio.wait_for(reader.read(), 60)
            except (asyncio.TimeoutError, ConnectionError):
                pass
        writer.close()

    async def op_file(self, request):
        if "hex" in request:
            body = bytes.fromhex(request["hex"])
        elif "file" in request:
            with open(request["file"], "rb") as source:
                body = source.read()
        else:
            body = request.get("text", "").encode("utf-8")
        cut = request.get("cut")
        self.files[request["path"]] = {"body": body, "cut": None if cut is None else int(cut),
                                       "ignore_range": bool(request.get("ignore_range"))}
        return {"bytes": len(body)}

    async def op_requests(self, request):
        return {"requests": " ".join(self.requests)}


def install(service):
    downloads = Downloads(service)
    service.web.responders.append(downloads.respond)
    service.handlers["download_file"] = downloads.op_file
    service.handlers["download_requests"] = downloads.op_requests
