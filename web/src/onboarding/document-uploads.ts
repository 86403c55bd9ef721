// Files of the bucket `documents`: upload with the public address, and removal.
import { createClient } from '../backend';
import type { StorageError } from '../backend';
import { DOCUMENTS_BUCKET, MAX_DOCUMENT_BYTES, TOO_LARGE_MESSAGE } from './document-kinds';

/** An upload's public address, or the message of its failure. */
export type UploadOutcome = { url: string; error: null } | { url: null; error: string };

/** The storage service's answer for an object over its size limit, in the pages' language. */
const isTooLarge = (error: StorageError) => error.status === 413 || error.statusCode === '413';

/** Uploads `file` to `path` (never over an existing object) and gives its public address. */
export async function uploadDocumentFile(path: string, file: File): Promise<UploadOutcome> {
  // The service would refuse it anyway, after the whole file had crossed the network.
  if (file.size > MAX_DOCUMENT_BYTES) return { url: null, error: TOO_LARGE_MESSAGE };
  const bucket = createClient().storage.from(DOCUMENTS_BUCKET);
  const { error } = await bucket.upload(path, file);
  if (error) {
    console.error('Upload error:', error);
    return { url: null, error: isTooLarge(error) ? TOO_LARGE_MESSAGE : error.message };
  }
  return { url: bucket.getPublicUrl(path).data.publicUrl, error: null };
}

/** Removes the object at `path`; the message of a failure, or null. */
export async function removeDocumentFile(path: string): Promise<string | null> {
  const { error } = await createClient().storage.from(DOCUMENTS_BUCKET).remove([path]);
  if (!error) return null;
  console.error('Delete error:', error);
  return error.message;
}
