import { describe, expect, it, vi } from 'vitest';
import { fakeBackend } from '../auth/backend-fixture';
import { MAX_DOCUMENT_BYTES, TOO_LARGE_MESSAGE } from '../../src/onboarding/document-kinds';
import { uploadDocumentFile } from '../../src/onboarding/document-uploads';
import { sessionWith, storeSession } from '../backend/fakes';

const PATH = 'b-1/rnc/1700000000000.pdf';
const file = (bytes: number) => new File([new Uint8Array(bytes)], 'acta.pdf', { type: 'application/pdf' });
/** A file that says it is larger than it is, so the test does not build 50 MB. */
const sized = (bytes: number) => Object.defineProperty(file(1), 'size', { value: bytes });

describe('uploading a document', () => {
  it('gives the public address of the stored object', async () => {
    storeSession(sessionWith(3600));
    fakeBackend().on('POST', `/storage/v1/object/documents/${PATH}`, { json: { Id: 'o-1', Key: `documents/${PATH}` } });
    expect(await uploadDocumentFile(PATH, file(10))).toEqual({
      url: `https://abcdefghijklmnop.supabase.co/storage/v1/object/public/documents/${PATH}`,
      error: null,
    });
  });

  it('a file over 50 MB is refused in Spanish without sending it', async () => {
    const fetch = fakeBackend();
    expect(await uploadDocumentFile(PATH, sized(MAX_DOCUMENT_BYTES + 1))).toEqual({
      url: null,
      error: TOO_LARGE_MESSAGE,
    });
    expect(fetch.calls).toEqual([]);
  });

  it.each([
    [
      'the size limit, answered in Spanish',
      413,
      { statusCode: '413', error: 'Payload too large', message: 'The object exceeded the maximum allowed size' },
      TOO_LARGE_MESSAGE,
    ],
    [
      'any other refusal, with its own message',
      409,
      { statusCode: '409', error: 'Duplicate', message: 'The resource already exists' },
      'The resource already exists',
    ],
  ])('%s', async (_case, status, json, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    storeSession(sessionWith(3600));
    fakeBackend().on('POST', `/storage/v1/object/documents/${PATH}`, { status, json });
    expect(await uploadDocumentFile(PATH, file(10))).toEqual({ url: null, error: message });
  });
});
