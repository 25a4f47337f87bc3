"""The service's web host: the short pages the online screens fetch over HTTP
(the news of the home page, the service status of the login screen, the
promotion picture's link text and picture).

A plain HTTP/1.1 server on a loopback port of its own, started by the first
request for it; every page is what the test put there.

    {"op": "web_start", "host": "127.0.0.1"}  -> "port": where it listens
    {"op": "web_page", "path": "/news.txt", "hex": h}
                                              a page's body (bytes as given);
                                              "text": t sends t as UTF-8, with
                                              "utf16": true as FF FE and
                                              UTF-16 little-endian; "repeat":
                                              n sends the body n times; "status":
                                              s answers s with no body
    {"op": "web_requests"}                    -> "paths": every path asked
                                                 for, in order (space-separated)

A path with no page answers 404. Other modules put pages in "pages" and, to
cut a transfer after some bytes, their count in "cuts" (pictures.py); or
they answer paths of their own through web.responders (see downloads.py):
each is called with the path and the request's headers (lower-case names)
and returns None to pass, or an awaitable that writes the whole answer.
"""

import asyncio


class Web:
    def __init__(self, service):
        self.service = service
        self.server = None
        self.pages = {}     # path -> (status, body bytes)
        self.cuts = {}      # path -> bytes sent before the connection is cut
        self.requests = []
        self.responders = []

    async def on_connection(self, reader, writer):
        try:
            line = await reader.readline()
            headers = {}
            while True:
                header = await reader.readline()
                if header in (b"\r\n", b"\n", b""):
                    break
                name, _, value = header.decode("latin-1").partition(":")
                headers[name.strip().lower()] = value.strip()
            parts = line.decode("latin-1").split()
            path = parts[1] if len(parts) > 1 else "/"
            self.requests.append(path)
            self.service.log("web request %s" % path)
            for responder in self.responders:
                answer = responder(path, headers, reader, writer)
                if answer is not None:
                    await answer
                    return
            status, body = self.pages.get(path, (404, b""))
            reason = {200: "OK", 404: "Not Found"}.get(status, "Error")
            sent = body[:self.cuts[path]] if path in self.cuts else body
            writer.write(("HTTP/1.1 %d %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                          % (status, reason, len(body))).encode() + sent)
            await writer.drain()
        except ConnectionError:
            pass
        finally:
            writer.close()

    async def op_start(self, request):
        if self.server is None:
            self.server = await asyncio.start_server(self.on_connection, request.get("host", "127.0.0.1"), 0)
        return {"port": self.server.sockets[0].getsockname()[1]}

    async def op_page(self, request):
        if "hex" in request:
            body = bytes.fromhex(request["hex"])
        elif request.get("utf16"):
            body = b"\xff\xfe" + request.get("text", "").encode("utf-16-le")
        else:
            body = request.get("text", "").encode("utf-8")
        body *= int(request.get("repeat", 1))
        self.pages[request["path"]] = (int(request.get("status", 200)), body)
        return {"bytes": len(body)}

    async def op_requests(self, request):
        return {"paths": " ".join(self.requests)}


def install(service):
    web = Web(service)
    service.web = web
    service.handlers["web_start"] = web.op_start
    service.handlers["web_page"] = web.op_page
    service.handlers["web_requests"] = web.op_requests
