import { sendWithCredentials } from './credentials';
import type { ServiceDeps } from './credentials';
import { ServiceFailure } from './errors';
import type { StorageError } from './errors';
import { isSuccess, parseJson } from './http';
import { dataOperation } from './operation';
import type { BucketName } from './records';
import type { Result } from './operation';
import { storageAnswerError, storageTransportError, toStorageError } from './storage-errors';

export type StorageResult<D> = Result<D, StorageError, null>;

/** Where an uploaded object went: its path in the bucket, and the service's id and key for it. */
export interface UploadedObject {
  path: string;
  id: string;
  fullPath: string;
}

/** Seconds a public reader may cache an uploaded object. */
const CACHE_CONTROL_SECONDS = '3600';

/** Leading and trailing "/" dropped and runs of "/" made one. */
export function normalizePath(path: string): string {
  return path.replace(/\/+/g, '/').replace(/^\/|\/$/g, '');
}

/**
 * Each segment percent-encoded, so that a "?" or "#" taken from a file's name stays part of the
 * object's name instead of ending the path.
 */
export function encodePath(path: string): string {
  return path.split('/').map(encodeURIComponent).join('/');
}

/** Files of one bucket. */
export class BucketApi {
  constructor(
    private readonly objectUrl: string,
    private readonly bucket: string,
    private readonly deps: ServiceDeps,
  ) {}

  /** Never replaces an existing object: an upload to a taken path is refused by the service. */
  upload(path: string, file: Blob): Promise<StorageResult<UploadedObject>> {
    const clean = normalizePath(path);
    const form = new FormData();
    form.append('cacheControl', CACHE_CONTROL_SECONDS);
    form.append('', file);
    const headers = new Headers({ 'x-upsert': 'false' });
    const url = `${this.objectUrl}/${this.bucket}/${encodePath(clean)}`;
    return this.operation(async () => {
      const answer = (await this.request(url, 'POST', headers, form)) as { Id?: string; Key?: string };
      return { path: clean, id: answer.Id ?? '', fullPath: answer.Key ?? '' };
    });
  }

  /** The public address of an object; makes no request. */
  getPublicUrl(path: string): { data: { publicUrl: string }; error: null } {
    const publicUrl = `${this.objectUrl}/public/${this.bucket}/${encodePath(normalizePath(path))}`;
    return { data: { publicUrl }, error: null };
  }

  remove(paths: string[]): Promise<StorageResult<unknown[]>> {
    const headers = new Headers({ 'Content-Type': 'application/json' });
    const body = JSON.stringify({ prefixes: paths });
    return this.operation(async () => (await this.request(`${this.objectUrl}/${this.bucket}`, 'DELETE', headers, body)) as unknown[]);
  }

  private async request(url: string, method: string, headers: Headers, body: BodyInit): Promise<unknown> {
    const outcome = await sendWithCredentials(this.deps, url, method, headers, body);
    if (outcome.failed) throw new ServiceFailure(storageTransportError(outcome));
    if (!isSuccess(outcome)) throw new ServiceFailure(storageAnswerError(outcome));
    return parseJson(outcome.body) ?? null;
  }

  private operation<D>(body: () => Promise<D>): Promise<StorageResult<D>> {
    return dataOperation<D, StorageError, null>(body, null, toStorageError);
  }
}

/** File storage: `from(bucket)` selects a bucket. */
export class StorageClient {
  private readonly objectUrl: string;

  constructor(
    storageUrl: string,
    private readonly deps: ServiceDeps,
  ) {
    this.objectUrl = `${storageUrl}/object`;
  }

  from(bucket: BucketName): BucketApi {
    return new BucketApi(this.objectUrl, encodeURIComponent(bucket), this.deps);
  }
}
