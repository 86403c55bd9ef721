// Writes the wizard's documents to `verification_documents`: one row per business and kind, kept
// so by reading the kind's row before each write.
import { createClient } from '../backend';
import type { OnboardingDocument } from './onboarding-form';

/**
 * Per document with a path, in order: replaces the path and address of the kind's row (back to
 * "pending"), or inserts one. Outcomes are not inspected: a refused write goes on to the next.
 */
export async function recordVerificationDocuments(
  businessId: string,
  userId: string,
  documents: readonly OnboardingDocument[],
): Promise<void> {
  const client = createClient();
  for (const document of documents) {
    if (!document.path) continue;
    const { data: existing } = await client
      .from('verification_documents')
      .select('id')
      .eq('business_id', businessId)
      .eq('document_type', document.type)
      .maybeSingle();
    const id = existing && typeof existing.id === 'string' ? existing.id : null;
    const written = id
      ? await client
          .from('verification_documents')
          .update({ file_path: document.path, file_url: document.url, status: 'pending' })
          .eq('id', id)
      : await client.from('verification_documents').insert({
          business_id: businessId,
          user_id: userId,
          document_type: document.type,
          file_path: document.path,
          file_url: document.url,
          status: 'pending',
        });
    if (written.error) console.warn('Document not recorded:', document.type, written.error.message);
  }
}
