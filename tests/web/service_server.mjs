// The browser test's own network services on the loopback address: one HTTPS server (a certificate
// made for the run with openssl; the test's browser is told to accept it) and one plain HTTP server
// that only a redirect leads to. Both answer any origin, as a service the page may call must.
//
// Paths: /text a small answer; /missing 404; /declared-big and /streamed-big 5000 bytes, with and
// without a length announced first; /slow an answer after 3 s; /to-plain a redirect to the plain
// server; /to-text a redirect to /text; /echo (POST) the body sent; /remote_values.json a remote
// values document; /collect (POST) takes analytics batches. Every request is recorded.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { join } from 'node:path';

export const BIG_BYTES = 5000;
export const SLOW_MS = 3000;
export const REMOTE_VALUES = { decoration_group: 'hard' };

function listen(server) {
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

export async function startServices(folder) {
  const key = join(folder, 'service-key.pem'), cert = join(folder, 'service-cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', key, '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'],
  { stdio: 'ignore' });

  const requests = [];
  // Paths whose answer was still to come when the browser closed the connection.
  const abandoned = [];
  let plainPort = 0;
  const timers = new Set();
  const handle = (secure) => (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      const path = req.url.split('?')[0];
      requests.push({ secure, method: req.method, url: req.url, path, body, type: req.headers['content-type'] ?? '' });
      res.setHeader('Access-Control-Allow-Origin', '*');
      if (req.method === 'OPTIONS') {
        res.setHeader('Access-Control-Allow-Methods', 'GET, POST');
        res.setHeader('Access-Control-Allow-Headers', 'Content-Type');
        res.writeHead(204).end();
        return;
      }
      const text = (status, t, headers = {}) => res.writeHead(status, { 'Content-Type': 'text/plain', ...headers }).end(t);
      switch (path) {
        case '/text': return text(200, 'a small answer');
        case '/missing': return text(404, 'no such thing');
        case '/declared-big': return text(200, 'x'.repeat(BIG_BYTES));
        case '/streamed-big': {
          res.writeHead(200, { 'Content-Type': 'text/plain' });  // no length: sent in pieces
          for (let i = 0; i < 10; i++) res.write('y'.repeat(BIG_BYTES / 10));
          return res.end();
        }
        case '/slow': {
          res.on('close', () => { if (!res.writableEnded) abandoned.push(path); });
          const t = setTimeout(() => { timers.delete(t); if (!res.destroyed) text(200, 'too late'); }, SLOW_MS);
          timers.add(t);
          return;
        }
        case '/to-plain': return text(302, '', { Location: `http://127.0.0.1:${plainPort}/text` });
        case '/to-text': return text(302, '', { Location: '/text' });
        case '/echo': return text(200, body);
        case '/remote_values.json': return text(200, JSON.stringify(REMOTE_VALUES), { 'Content-Type': 'application/json' });
        case '/collect': return text(200, '{}', { 'Content-Type': 'application/json' });
        default: return text(404, 'unknown');
      }
    });
  };
  const secure = createHttpsServer({ key: readFileSync(key), cert: readFileSync(cert) }, handle(true));
  const plain = createHttpServer(handle(false));
  const port = await listen(secure);
  plainPort = await listen(plain);
  // A port that was open a moment ago and is closed now: nothing answers there.
  const closed = createHttpServer();
  const closedPort = await listen(closed);
  await new Promise((r) => closed.close(r));
  return {
    origin: `https://127.0.0.1:${port}`,
    plainOrigin: `http://127.0.0.1:${plainPort}`,
    closedOrigin: `https://127.0.0.1:${closedPort}`,
    requests,
    abandoned,
    stop() {
      for (const t of timers) clearTimeout(t);
      secure.closeAllConnections?.();
      plain.closeAllConnections?.();
      secure.close();
      plain.close();
    },
  };
}
