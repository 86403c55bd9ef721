import { afterEach, describe, expect, it } from 'vitest';
import { storageAnswerError } from '../../src/backend/storage-errors';
import { FakeFetch, makeClient, stopClients } from './fakes';

afterEach(() => {
  stopClients();
  localStorage.clear();
});

const file = () => new File(['x'], 'cedula.jpg', { type: 'image/jpeg' });

describe('storage', () => {
  it('an upload to a taken path is refused and the error reaches the caller', async () => {
    const fetch = new FakeFetch().on('POST', '/storage/v1/object/documents/b-1/rnc/1.jpg', {
      status: 400,
      json: { statusCode: '409', error: 'Duplicate', message: 'The resource already exists' },
    });
    const result = await makeClient(fetch).storage.from('documents').upload('b-1/rnc/1.jpg', file());
    expect(fetch.calls[0]?.headers['x-upsert']).toBe('false');
    expect(result).toEqual({
      data: null,
      error: { name: 'StorageApiError', message: 'The resource already exists', status: 400, statusCode: '409' },
    });
  });

  it('a transport failure gives its message and status 0', async () => {
    const fetch = new FakeFetch().on('DELETE', '/storage/v1/object/documents', { networkError: 'Load failed' });
    const { error } = await makeClient(fetch).storage.from('documents').remove(['b-1/rnc/1.jpg']);
    expect(error).toMatchObject({ message: 'Load failed', status: 0 });
  });

  it('characters from a file name cannot end the path early', async () => {
    const fetch = new FakeFetch().on('POST', '/storage/v1/object/documents/b-1/rnc/1.j%3Fp%23g%20x', { json: { Id: 'i', Key: 'k' } });
    const bucket = makeClient(fetch).storage.from('documents');
    const { data } = await bucket.upload('b-1/rnc/1.j?p#g x', file());
    expect(fetch.calls.map((c) => [c.path, c.query])).toEqual([['/storage/v1/object/documents/b-1/rnc/1.j%3Fp%23g%20x', '']]);
    expect(data?.path).toBe('b-1/rnc/1.j?p#g x');
    expect(bucket.getPublicUrl('b-1/rnc/1.j?p#g x').data.publicUrl).toBe(
      'https://abcdefghijklmnop.supabase.co/storage/v1/object/public/documents/b-1/rnc/1.j%3Fp%23g%20x',
    );
  });
});

describe('storage error rules', () => {
  const answer = (status: number, body: string, statusText = '') =>
    ({ failed: false as const, status, statusText, headers: new Headers(), body });

  it.each([
    ['`error` as a string', answer(400, '{"error":"Bucket not found"}'), { message: 'Bucket not found', statusCode: '400' }],
    ['`error` as an object', answer(403, '{"error":{"message":"denied"},"code":"AccessDenied"}'),
      { message: 'denied', statusCode: 'AccessDenied' }],
    ['JSON text failing all', answer(400, '{"x":1}'), { message: '{"x":1}' }],
    ['no JSON: the status text', answer(502, '<html>', 'Bad Gateway'), { message: 'Bad Gateway', statusCode: '502' }],
    ['no JSON and no status text', answer(500, ''), { message: 'HTTP 500 error', status: 500 }],
  ])('%s', (_case, input, expected) => {
    expect(storageAnswerError(input)).toMatchObject(expected);
  });
});
