// Entry of the link script the shell adds to its pages. It runs in the shell's own script world,
// so the page's scripts see neither the key nor the channel; the shell writes both in place of the
// placeholders at start-up (native/app/link_script.h names them).
import { openLinksNatively } from './link-opener';

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit: { messageHandlers: Record<string, MessageHandler | undefined> };
  }
}

const key = '__MERCAVO_CHANNEL_KEY__';
const channel = window.webkit.messageHandlers['__MERCAVO_CHANNEL__'];

openLinksNatively(document, (address) =>
  channel
    ? channel.postMessage({ key, command: 'open', argument: address })
    : Promise.reject(new Error('no message channel')),
);
