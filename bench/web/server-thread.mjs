// The tests' static server in a thread of its own, so that the files a page
// asks for are served without holding up the driver's messages (the
// benchmark's inputs): a page of many files and a page of few wait alike.
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { startServer } from '../../web/tests/support/server.mjs';

if (!isMainThread) {
  const server = await startServer({ root: workerData.root });
  parentPort.postMessage(server.url);
  parentPort.once('message', async () => {
    await server.close();
    parentPort.close();
  });
}

// Resolves to { url, close() } once the thread listens.
export function serveInThread(root) {
  const worker = new Worker(new URL(import.meta.url), { workerData: { root } });
  return new Promise((ok, fail) => {
    worker.once('error', fail);
    worker.once('message', (url) => ok({
      url,
      close: () => new Promise((done) => {
        worker.once('exit', done);
        worker.postMessage('close');
      }),
    }));
  });
}
